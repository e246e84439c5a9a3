#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <vector>

namespace ostrel {

class AppConfiguration;

// One section of a legal text: its heading and its plain-text body (blank lines between
// paragraphs, list lines beginning with "•"; no markup).
struct LegalSection {
  QString heading;
  QString body;
};

// The terms of service and the privacy policy, compiled into the app. `contactEmail` ends the
// sections that invite questions.
std::vector<LegalSection> termsOfServiceSections(const QString& contactEmail);
std::vector<LegalSection> privacyPolicySections(const QString& contactEmail);

// The contact address of the legal texts: the app configuration's value, else the default.
QString supportEmailAddress(const AppConfiguration& configuration);

// The legal texts for QML: `LegalTexts.termsOfService` and `LegalTexts.privacyPolicy` are lists
// of {heading, body}; `dateLine` is shared by both screens.
class LegalTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString dateLine READ dateLine CONSTANT)
  Q_PROPERTY(QString termsTitle READ termsTitle CONSTANT)
  Q_PROPERTY(QString privacyTitle READ privacyTitle CONSTANT)
  Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT)
  Q_PROPERTY(QVariantList termsOfService READ termsOfService CONSTANT)
  Q_PROPERTY(QVariantList privacyPolicy READ privacyPolicy CONSTANT)

public:
  explicit LegalTexts(QObject* parent = nullptr);

  QString dateLine() const;
  QString termsTitle() const;
  QString privacyTitle() const;
  QString doneTitle() const;
  QVariantList termsOfService() const;
  QVariantList privacyPolicy() const;

private:
  QString contactEmail_;
};

}  // namespace ostrel
