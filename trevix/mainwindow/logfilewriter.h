#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

// The run's log file. Every Qt message except debug becomes one line
// "[yyyy-MM-dd hh:mm:ss.zzz] <Level:> <text>\r\n" in "<data>/logs/log-<start>.txt"; once a
// file has reached 10 MiB the next line starts "log-<start>-<n>.txt". The folder keeps the
// newest kKeptFiles files of this and earlier runs: when a file is begun, the oldest beyond
// that are removed, so the folder never holds much more than kKeptFiles * 10 MiB, however
// much is logged. Each line is written
// straight to the file (kept open between lines) under one recursive lock, so lines of
// different threads never mix and every line is in the file when a crash follows.
namespace LogFileWriter {

inline constexpr qint64 kRotationSize = 10485760; // 0xA00000
inline constexpr int kKeptFiles = 10;

// Start time of the run ("yyyy-MM-dd-hh-mm-ss"); names the files. Set once by main.
void setLogFileName(const QString &startStamp);
QString logFileName();

// Number the next continuation file gets; the run has written that many files.
int logFileIndex();

// The folder the files go to; by default "<AppDataLocation>/logs". Tests point it elsewhere.
void setLogFolder(const QString &folder);
QString logFolder();

// File names of the run as written so far: "log-<start>.txt", then "log-<start>-<n>.txt".
QString firstFileName(const QString &startStamp);
QString continuationFileName(const QString &startStamp, int number);

// Forgets the current file and index (tests; a new run starts fresh anyway).
void resetForTests();

// The level word of a message type ("Warning:", ...; empty for unknown types).
QString levelWord(QtMsgType type);

// Whether a text is one of the known harmless library lines that are never written.
bool isDroppedMessage(const QString &text);

} // namespace LogFileWriter

// The process message handler main installs.
void outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);
