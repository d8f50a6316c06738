#pragma once

// The module's only window: title, version and whether a client is connected.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

public slots:
    void update_connection_status();

private:
    void setup_form();

    QLabel *logo_ = nullptr;
    QLabel *title_label_ = nullptr;
    QLabel *description_ = nullptr;
    QLabel *server_status_ = nullptr;
    QPushButton *close_button_ = nullptr;
    QTimer *timer_ = nullptr;
};
