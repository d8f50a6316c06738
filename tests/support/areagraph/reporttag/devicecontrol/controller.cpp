// The device layer reads reports: it may spell their tags.
const char kTouch[] = "TP";
const char kStrip[] = "ACK\0ARX";
