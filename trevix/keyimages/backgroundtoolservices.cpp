/*
 * Holds the one shared set of hooks, built at first use.
 */
#include "keyimages/backgroundtoolservices.h"

BackgroundToolServices &BackgroundToolServices::instance()
{
    static BackgroundToolServices services;
    return services;
}
