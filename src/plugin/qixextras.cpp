#include "qixextras.h"

int QixExtrasVersion()
{
    return 1;
}
