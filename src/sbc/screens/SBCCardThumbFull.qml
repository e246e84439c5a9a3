import QtQuick

// The card thumbnail with the card's full image; it loads again whenever its card changes.
SBCCardThumb {
    full: true
}
