// The drivers read reports.
int code(const QByteArray &report) { return report.mid(5).at(0) + report[6]; }
