// The input probe window of the platform desktop tests, compiled into this program as well.
#include "../../../platform/desktop/probewindow.cpp"
