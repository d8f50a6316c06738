const char kConfig[] = "DEVCFG";
const char kReply[] = "rc:";
