#pragma once

#include <QString>

namespace Qix {

class ForeignDataContext;

/// A format that runs its own dialogs on a job context instead of the export and import
/// wizards: SCC captions, Final Cut Pro 7 markers and DFXP timed text. The class-level
/// functions are the plug-in registry: one object per plug-in for the whole run, shared by
/// every window. A job reports its problems through the context's reportError and returns
/// normally. Main thread only.
class ForeignDataPlugin
{
public:
    virtual ~ForeignDataPlugin();

    /// The plug-in registered under id ("scc", "fcpmarker", "dfxp"; letter case ignored), the
    /// same object on every call; none for any other id. Builds the registry on first use.
    static ForeignDataPlugin *getPlugin(const QString &id);

    /// Runs one export on the context ("export" is a keyword); nothing in this class.
    virtual void exportTranscript(ForeignDataContext &context);
    /// The id under which the plug-in is registered; "" in this class.
    virtual QString getID() const;
    /// The name the menus show, before "..."; "" in this class.
    virtual QString getName() const;
    /// Runs one import on the context, leaving the text in its importContent; nothing here.
    virtual void importTranscript(ForeignDataContext &context);
};

} // namespace Qix
