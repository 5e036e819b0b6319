#pragma once

#include <QList>
#include <QString>

namespace Qix {

class FormatMenuSource;
class MenuModel;

/// The start-up adjustment of the menu bar: fills the aspect-ratio, export and import families
/// from data, gives the floating-window toggles their windows, changes a few captions and keys,
/// moves the About item to the end of Help and removes the items this program does not offer.
class MenuStartup
{
public:
    /// One aspect-ratio choice: its name is the caption, its ratio the member's tag.
    struct AspectChoice
    {
        QString name;
        double ratio;
    };

    /// Runs every step once on model. Each step stands alone: an item it cannot find is logged
    /// (WARN "ui") and that step skipped, the others still run. Returns the steps skipped.
    /// quitKey is the desktop's own key for Exit ("Ctrl+Q" on Linux); empty gives Exit none.
    static int adjust(MenuModel &model, const QList<AspectChoice> &aspects,
                      const FormatMenuSource &formats, bool showDebugMenu,
                      const QString &quitKey = {});
};

} // namespace Qix
