import QtQuick
import Ostrel.App

// The privacy policy, as compiled into the app.
LegalTextScreen {
    title: LegalTexts.privacyTitle
    sections: LegalTexts.privacyPolicy
}
