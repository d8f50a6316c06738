// A test may fire a timer's private signal by name.
void fire(QTimer *timer) { QMetaObject::invokeMethod(timer, "timeout"); }
