#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

// "Replaced." with an OK button, after a key-cap skin of a Lorva key pad was replaced.
class OkDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OkDialog(QWidget *parent = nullptr);
};

// Asks whether to replace one of the skins of a Lorva key pad whose skin slots are full;
// its "do not ask again" answer is stored per model in the given settings file.
class LorvaCustomMessageBox : public QDialog
{
    Q_OBJECT

public:
    explicit LorvaCustomMessageBox(const QString &settingsFilePath, QWidget *parent = nullptr);

    // The settings key of the answer for a model; empty for models without one.
    static QString dontAskAgainKey(const QString &modelKey);
    QCheckBox *dontAskAgainBox() const { return m_dontAskAgain; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void storeAnswer(bool checked);

    QString m_settingsFilePath;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QCheckBox *m_dontAskAgain = nullptr;
};
