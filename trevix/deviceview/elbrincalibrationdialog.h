#pragma once

#include <QDialog>

class ElbrinKeypadPreview;
class QLabel;
class QProgressBar;
class QStackedWidget;

// Guides the user through the magnetic calibration of a Grelp pad in four pages: intro,
// ready, calibrating (with the keys done so far) and completed. It never talks to the
// device: its owner sends the calibration when asked and feeds it the device's answers.
class ElbrinCalibrationDialog : public QDialog
{
    Q_OBJECT

public:
    enum Page { IntroPage = 0, ReadyPage = 1, CalibratingPage = 2, CompletedPage = 3 };
    static constexpr int kKeys = 15;

    explicit ElbrinCalibrationDialog(QWidget *parent = nullptr);

    int currentPage() const;
    QString progressText() const;
    ElbrinKeypadPreview *calibratingPreview() const { return m_calibratingPreview; }

signals:
    void startCalibrationRequested();

public slots:
    void showIntro(bool firmwareUpdated);
    void showReady();
    void showCalibrating();
    void showCompleted();
    // Counts from 1 to 15 that are higher than the one shown; others are ignored.
    void setCalibrationProgress(int progress);

private:
    QWidget *introPage();
    QWidget *readyPage();
    QWidget *calibratingPage();
    QWidget *completedPage();
    QWidget *pageFrame(const QString &titleKey, const QString &titleDefault, const QMargins &margins);
    QWidget *numberedStep(const QString &number, const QString &text);
    void updateProgressStep();

    QStackedWidget *m_pages = nullptr;
    QLabel *m_introBody = nullptr;
    ElbrinKeypadPreview *m_calibratingPreview = nullptr;
    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    int m_progress = 0;
};
