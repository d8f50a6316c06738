// D-Bus subscriptions take their slot as a signature: four are allowed here, not a fifth.
void SessionEventMonitor::start()
{
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("A"), this, SLOT(onA()));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("B"), this, SLOT(onB()));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("C"), this, SLOT(onC()));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("D"), this, SLOT(onD()));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("E"), this, SLOT(onE()));
    connect(this, SIGNAL(sigScreenLocked()), this, SLOT(onF()));
}
