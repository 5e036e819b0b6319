#pragma once

#include "formats/plugindialogs.h"

namespace QixTest {

// Plug-in dialogs that are always cancelled and messages that go nowhere.
class NoPluginDialogs : public Qix::PluginDialogs
{
public:
    bool runSCCExportDialog(Qix::ForeignDataContext &) override { return false; }
    bool runDFXPExportDialog(Qix::ForeignDataContext &) override { return false; }
    void displayMessage(const QString &, const QString &, const QString &) override {}
};

} // namespace QixTest
