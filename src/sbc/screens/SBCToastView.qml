import QtQuick
import Ostrel.Ui

// The builder's toast banner in its style: "info", "success" or "error".
Toast {
    id: root

    property string style: "info"

    systemName: style === "success" ? "checkmark.circle.fill"
              : style === "error" ? "exclamationmark.triangle.fill" : "info.circle.fill"
    tint: style === "success" ? "#34C759" : style === "error" ? "#FF453A" : "white"
}
