#pragma once
// The loads layer of the page "Ações" kept from one drawing of the back buffer to the next.
// Every primitive of the image canvas sets each pixel from its value before and the pen or
// brush (lines, dotted ones included, figures and unantialiased texts alike), so a pixel's
// final value follows from its value under the loads and from the loads that reach it, in
// order. The layer keeps the picture under its loads and over them, a fingerprint of what
// each load's drawing reads and the box it may have touched. The next drawing finds the
// pixels that changed under the loads and the loads that changed (between the unchanged
// head and tail of the load lists), and draws again only in the box of both: clipped to it,
// from the pixels under the loads, every load that reaches it. Anything else that the
// drawing reads (the view's record of the loads' drawing, the projection, the window and the
// canvas's clip) is one key: another key draws the whole layer.
#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

#include "Canvas.h"

class CGfx3D;

class CCamadaCargas {
public:
    // The loads layer on the view's back buffer, over the bars and nodes just drawn there.
    void Desenhar(CGfx3D& v);
    // How the last drawing went: in full, or only the box given (empty: nothing changed).
    bool UltimaCompleta() const { return ultimaCompleta_; }
    plat::Retangulo UltimaCaixa() const { return ultimaCaixa_; }
    // The picture under the loads at the last drawing (null before the first).
    const QImage& Sob() const { return antes_; }

    // What one load's drawing reads besides the key, word by word.
    struct Impressao {
        std::uint32_t Palavras[16] = {};
        bool operator==(const Impressao& o) const;
    };

private:
    struct Chave;
    bool valida_ = false;
    std::shared_ptr<const Chave> chave_;
    std::vector<Impressao> impressoes_;
    std::vector<plat::Retangulo> caixas_;
    QImage antes_, depois_;
    bool ultimaCompleta_ = true;
    plat::Retangulo ultimaCaixa_;
};
