import QtQuick

// A faint diamond lattice in the accent with one large check-mark stroke, laid over the SBC
// cards.
Canvas {
    id: root

    property color accent: "cyan"
    property bool isPad: false

    renderStrategy: Canvas.Immediate
    onAccentChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        const w = width;
        const h = height;
        const d = isPad ? 34 : 28;
        ctx.reset();
        ctx.beginPath();
        for (let x = -h; x < w + h; x += d) {
            ctx.moveTo(x, 0);
            ctx.lineTo(x + h, h);
        }
        for (let x = 0; x < w + h; x += d) {
            ctx.moveTo(x, 0);
            ctx.lineTo(x - h, h);
        }
        ctx.strokeStyle = Qt.rgba(accent.r, accent.g, accent.b, 0.18);
        ctx.lineWidth = 0.65;
        ctx.stroke();
        ctx.beginPath();
        ctx.moveTo(0.18 * w, 0.18 * h);
        ctx.lineTo(0.58 * w, 0.88 * h);
        ctx.lineTo(0.88 * w, 0.08 * h);
        ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.07);
        ctx.lineWidth = 1.1;
        ctx.stroke();
    }
}
