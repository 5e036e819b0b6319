#pragma once

#include <QByteArray>
#include <QString>

namespace Qix {

/// One entry of the speech-model catalogue: a built-in model that can be downloaded, or a
/// model file found in the Models folder. Plain data; the catalogue changes it.
class WhisperModel
{
public:
    WhisperModel(QString label, QString filename);

    /// Whether the model has a file in the Models folder. Nothing on disk is looked at.
    bool installed() const { return !localFile.isEmpty(); }

    /// Display name and catalogue key ("Base"; a file's name without its last extension).
    QString label;
    /// The file's name in the Models folder, extension included.
    QString filename;
    /// One line; empty for an entry made from a file.
    QString description;
    /// Bytes: the built-in figure until a file is found, then that file's length.
    qint64 size = 0;
    /// True for the built-in models only.
    bool supported = false;
    /// The published SHA-1 of the built-in model's file, in lower-case hexadecimal; empty for
    /// an entry made from a file.
    QByteArray sha1;
    /// Absolute path of the model's file; empty while the model is not installed.
    QString localFile;
};

} // namespace Qix
