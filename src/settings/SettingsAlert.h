#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// A sheet on the given window with one button titled with the "ok" text of the current
// language. It deletes itself when dismissed.
QMessageBox* showSettingsAlert(QWidget* parent, const QString& text, const QString& informativeText = {});
