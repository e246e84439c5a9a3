import QtQuick

// A card's small image at thumbnail size, for dense lists.
CardThumbnail {
    small: true
}
