// The catalogue is no reader of reports.
const char kConnected[] = "ACK\x00\x00" "CONSUC";
