// The plug-in registry: one object per plug-in for the run, in the order of registration.
#include "formats/foreigndataplugin.h"

#include "formats/dfxpplugin.h"
#include "formats/finalcutpromarkers.h"
#include "formats/sccplugin.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Owns the plug-ins as members, while the array holds pointers to them in lookup order. The object
// must not be copied, because the copy's array would still point into the original. A new plug-in
// needs a member, an array entry and a larger array size.
struct Registry
{
    SCCPlugin scc;
    FinalCutProMarkers markers;
    DFXPPlugin dfxp;
    std::array<ForeignDataPlugin *, 3> all{&scc, &markers, &dfxp};
};

Registry &registry()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // source files are initialised.
    static Registry plugins;
    return plugins;
}

} // namespace

ForeignDataPlugin::~ForeignDataPlugin() = default;

ForeignDataPlugin *ForeignDataPlugin::getPlugin(const QString &id)
{
    for (ForeignDataPlugin *plugin : registry().all) {
        if (plugin->getID().compare(id, Qt::CaseInsensitive) == 0)
            return plugin;
    }
    return nullptr;
}

void ForeignDataPlugin::exportTranscript(ForeignDataContext &) {}

QString ForeignDataPlugin::getID() const
{
    return {};
}

QString ForeignDataPlugin::getName() const
{
    return {};
}

void ForeignDataPlugin::importTranscript(ForeignDataContext &) {}

} // namespace Qix
