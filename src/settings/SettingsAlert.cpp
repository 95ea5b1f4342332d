/*
 * Builds a window-modal message box with one translated button and returns it while it is still
 * showing.
 */
#include "settings/SettingsAlert.h"

#include "prefs/QVLanguageManager.h"

#include <QMessageBox>

QMessageBox* showSettingsAlert(QWidget* parent, const QString& text, const QString& informativeText)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setText(text);
    box->setInformativeText(informativeText);
    box->addButton(QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(QStringLiteral("ok")),
                   QMessageBox::AcceptRole);
    // open() does not wait for an answer, so the caller carries on at once.
    box->open();
    return box;
}
