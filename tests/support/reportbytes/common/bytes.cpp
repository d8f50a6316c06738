// Below the device layer: not a window.
int first(const QByteArray &report) { return report.at(0); }
