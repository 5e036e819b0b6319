#pragma once

// The model download tests' server: the shared scripted HTTP server, with the models under
// "/whisper-models/".
#include "support/testhttpserver.h"

#include <QString>

namespace modeltesting {

using Answer = QixTest::HttpAnswer;
using Request = QixTest::HttpRequest;

class ModelServer : public QixTest::TestHttpServer
{
public:
    /// "http://127.0.0.1:<port>/whisper-models/".
    QString base() const { return url(QStringLiteral("/whisper-models/")).toString(); }
};

} // namespace modeltesting
