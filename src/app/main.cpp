#include "app/qixapplication.h"
#include "app/quitsignals.h"

int main(int argc, char **argv)
{
    Qix::QuitSignals::install();
    Qix::QixApplication app(argc, argv);
    return app.exec();
}
