#include "app/qixapplication.h"
#include "app/quitsignals.h"
#include "controls/gui/customwebview.h"

int main(int argc, char **argv)
{
    Qix::QuitSignals::install();
    // The web engine reads its set-up before the application object exists.
    Qix::CustomWebView::prepareEngine();
    Qix::QixApplication app(argc, argv);
    return app.exec();
}
