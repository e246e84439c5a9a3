import QtQuick
import Ostrel.App

// The terms of service, as compiled into the app.
LegalTextScreen {
    title: LegalTexts.termsTitle
    sections: LegalTexts.termsOfService
}
