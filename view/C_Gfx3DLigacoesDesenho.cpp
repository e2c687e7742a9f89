// The connections on the page "Ligações": a hollow leg from the central node along each bar,
// the connection's number and design ratio, and the selected connections in red on top.
#include <cmath>
#include <string>

#include "C_Gfx3D.h"
#include "C_ListaLigacoes.h"
#include "El_eixoslocais.h"
#include "FormatarValor.h"

namespace {

// Cx and Cy hold the end at the central node, Ex and Ey the outer tip. While Existe is false the
// coordinates are plain zeros and must not be drawn.
struct Perna {
    bool Existe = false;
    float Cx = 0, Cy = 0, Ex = 0, Ey = 0;
};

// The leg of a bar from the central node's screen position: none below 6 pixels on screen,
// 0.3 of the bar up to 30 pixels, else 12 pixels.
Perna PernaDaBarra(const CLinha& b, const CPonto& no) {
    Perna p;
    // The node passed in has to be one of the bar's ends: when it is not NoInicial, NoInicial is
    // taken as the far end.
    const CPonto* outro = b.NoInicial == &no ? b.NoFinal : b.NoInicial;
    if (!outro) return p;
    const float dx = outro->TelaX - no.TelaX, dy = outro->TelaY - no.TelaY;
    const float l = std::hypot(dx, dy);
    // The negated test also turns away a NaN length. A bar of 20 pixels gets a leg of 6; from 30
    // pixels on it stays at 12.
    if (!(l >= 6.0f)) return p;
    const float comprimento = l < 30.0f ? 0.3f * l : 12.0f;
    const float a = AnguloPlano(dx, dy);
    p.Existe = true;
    p.Cx = no.TelaX;
    p.Cy = no.TelaY;
    p.Ex = no.TelaX + comprimento * std::cos(a);
    p.Ey = no.TelaY + comprimento * std::sin(a);
    return p;
}

bool Fina(const CLinha& b) {
    return b.Tipo == 3 || b.Tipo == 9;
}

// Leaves the pen with this colour and width, so callers set the width back to 1 afterwards.
void Tracar(plat::Canvas& c, const Perna& p, plat::Cor cor, int largura) {
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Pen.Color = cor;
    c.Pen.Width = largura;
    c.MoveTo(static_cast<int>(std::lround(p.Cx)), static_cast<int>(std::lround(p.Cy)));
    c.LineTo(static_cast<int>(std::lround(p.Ex)), static_cast<int>(std::lround(p.Ey)));
}

// Only the first bar decides whether the connection shows; the visibility of its other bars and of
// their layers is not looked at.
bool Desenhavel(const CLigacao& l) {
    const CLinha* b = l.Barras[0];
    return b && l.NoCentral && b->Visivel && b->Layer && b->Layer->Visivel;
}

} // namespace

void CGfx3D::DesenharLigacoes() {
    if (!DesenhoAtivo || !CanvasBuffer || !Modelo) return;
    plat::Canvas& c = *CanvasBuffer;
    CListaLigacoes& lista = Modelo->Geometria.Ligacoes;
    lista.AtualizarSelecao();
    const CExibir& ex = *Exibir;

    for (int i = 0; i < lista.Count(); ++i) {
        const CLigacao& l = *lista.Ligacao(i);
        if (!Desenhavel(l)) continue;
        // -1 means that no ratio is known; it is printed as "?" and never coloured by use.
        float r = -1.0f;
        if ((ex.PercentualLig || ex.CorLig) && l.Registro.Estado >= 1) r = Modelo->RazaoLigacao(i);

        // Kept for selected connections too: their legs wait for the second loop, but their texts
        // are placed here from the last leg that exists.
        Perna ultima;
        for (int k = 0; k < l.NumeroBarras(); ++k) {
            const CLinha& b = *l.Barras[k];
            const Perna p = PernaDaBarra(b, *l.NoCentral);
            if (!p.Existe) continue;
            ultima = p;
            if (l.Selecionado) continue;
            // The hollow look comes from two strokes on the same line: 5 pixels in clLig, then 2
            // in clFundo over its middle, or 3 and 1 for the thin types.
            Tracar(c, p, static_cast<plat::Cor>(clLig), Fina(b) ? 3 : 5);
            Tracar(c, p, static_cast<plat::Cor>(clFundo), Fina(b) ? 1 : 2);
        }
        // Without any leg there is no place for the texts.
        if (!ultima.Existe) continue;

        c.Brush.Style(plat::EstiloPincel::Clear);
        c.Pen.Width = 1;
        const int ex0 = static_cast<int>(std::lround(ultima.Ex)), ey0 = static_cast<int>(std::lround(ultima.Ey));
        const bool direita = ultima.Ex >= ultima.Cx;
        int nx = 0, ny = 0, rx = 0, ry = 0;
        if (l.Familia == FamiliaVigaPilar || l.Familia == FamiliaVigaViga) {
            // A tip at (100, 50) pointing right puts the number at (101, 36) and the ratio at
            // (101, 50); pointing left, both start at x = 91.
            nx = rx = direita ? ex0 + 1 : ex0 - 9;
            ny = ey0 - 14;
            ry = ey0;
        } else if (l.Familia == FamiliaBasePilar || l.Familia == FamiliaNoTrelica) {
            nx = ex0 - 11;
            ny = ey0 - 11;
            rx = ex0 + 5;
            ry = ey0 - 11;
        } else {
            // Connections of any other family keep their legs but get no texts.
            continue;
        }
        if (ex.NumLig) {
            c.Font.Color = static_cast<plat::Cor>(clPontoTxt);
            c.TextOut(nx, ny, std::to_string(i + 1));
        }
        if (ex.PercentualLig) {
            const bool corUso = r >= 0 && ex.CorLig;
            // The percentage is truncated, not rounded: a ratio of 0.999 is coloured as 99.
            c.Font.Color = static_cast<plat::Cor>(
                corUso ? CorPorPercentual(static_cast<int>(std::trunc(r * 100.0f))) : clPontoTxt);
            c.TextOut(rx, ry, r < 0 ? std::string("?") : FormatarValor(r));
        }
    }

    // The selected ones on top, solid red.
    for (int i = 0; i < lista.Count(); ++i) {
        const CLigacao& l = *lista.Ligacao(i);
        if (!l.Selecionado || !Desenhavel(l)) continue;
        for (int k = 0; k < l.NumeroBarras(); ++k) {
            const Perna p = PernaDaBarra(*l.Barras[k], *l.NoCentral);
            // One stroke as wide as the outer one of the hollow leg, so the red covers the same
            // width.
            if (p.Existe) Tracar(c, p, plat::clRed, Fina(*l.Barras[k]) ? 3 : 5);
        }
    }
    c.Pen.Width = 1;
}
