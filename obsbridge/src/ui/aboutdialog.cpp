#include "aboutdialog.h"

#include "module/plugin.h"
#include "server/websocketserver.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
QString text(const char *key)
{
    return QString::fromUtf8(module_text(key).c_str());
}
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), timer_(new QTimer(this))
{
    setup_form();
    setWindowTitle(text("Trevix.Title"));
    title_label_->setText(text("Trevix.PluginTitle"));
    description_->setText(text("Trevix.ObsPluginVersion").arg(trevix::plugin::version));
    close_button_->setText(text("Trevix.Close"));
    connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(timer_, &QTimer::timeout, this, &AboutDialog::update_connection_status);
    timer_->start(1000);
    update_connection_status();
}

AboutDialog::~AboutDialog()
{
    timer_->stop();
}

void AboutDialog::setup_form()
{
    if (objectName().isEmpty())
        setObjectName("AboutDialog");
    setWindowModality(Qt::WindowModal);
    resize(500, 160);
    setContextMenuPolicy(Qt::NoContextMenu);
    setSizeGripEnabled(false);
    setModal(true);

    logo_ = new QLabel(this);
    logo_->setObjectName("logo");
    logo_->setGeometry(15, 17, 64, 64);
    logo_->setStyleSheet(" color: white; font-size: 24px; font-weight: bold; border-radius: 8px;");
    logo_->setAlignment(Qt::AlignCenter);

    title_label_ = new QLabel(this);
    title_label_->setObjectName("titleLabel");
    title_label_->setGeometry(95, 10, 390, 20);

    description_ = new QLabel(this);
    description_->setObjectName("description");
    description_->setGeometry(95, 48, 390, 25);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    server_status_ = new QLabel(this);
    server_status_->setObjectName("serverStatus");
    server_status_->setGeometry(95, 82, 390, 36);
    server_status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A start failure names the address and the system's reason: two lines fit above the
    // close button.
    server_status_->setWordWrap(true);

    close_button_ = new QPushButton(this);
    close_button_->setObjectName("closeButton");
    close_button_->setGeometry(390, 118, 90, 28);

    for (QLabel *label : {logo_, title_label_, description_, server_status_})
        label->setText(QString());
    close_button_->setText(QString());
}

void AboutDialog::update_connection_status()
{
    WebSocketServer *server = get_server();
    // A server that could not listen (its port taken at OBS's start) is said here, where the
    // user looks when Trevix cannot reach OBS.
    if (server && !server->is_running() && !server->start_failure().empty())
        server_status_->setText(text("Trevix.ConnectionStatus.Failed")
                                    .arg(QString::fromStdString(server->start_failure())));
    else if (server && server->get_connection_count() > 0)
        server_status_->setText(text("Trevix.ConnectionStatus.Connected").arg(trevix::plugin::version));
    else
        server_status_->setText(text("Trevix.ConnectionStatus.Disconnected"));
}
