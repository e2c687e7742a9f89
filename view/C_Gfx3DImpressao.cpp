// Printing the drawing: the picked area in print units, the job texts handed to the print
// set-up form and read back, and the render callback that draws the scene of the area on the
// form's preview or on the printer, with its page legend and axis icon.
#include "C_Gfx3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Texto.h"
#include "TextoQt.h"
#include "U_unidades.h"

namespace {

// The model keeps at most 99 characters of each job text.
void CopiarTextoObra(char (&destino)[100], const std::string& texto) {
    // destino is a reference to the array, so sizeof gives its full 100 and not the size of a
    // pointer. A text of 150 keeps its first 99 and the terminator takes the last place; an empty
    // one stores just the terminator.
    const std::size_t n = std::min(texto.size(), sizeof destino - 1);
    std::memcpy(destino, texto.data(), n);
    destino[n] = '\0';
}

// Everything printing changes in the view, put back however the drawing ends.
class EstadoTela {
public:
    // Copies the values at construction, so the object has to be built before the first of them is
    // changed.
    explicit EstadoTela(CGfx3D& v)
        : v_(v), origemX_(v.OrigemX), origemY_(v.OrigemY), escala_(v.Escala), esquerda_(v.JanelaEsquerda),
          direita_(v.JanelaDireita), topo_(v.JanelaTopo), base_(v.JanelaBase),
          profundidade_(v.ProfundidadeRecorte), canvas_(v.CanvasBuffer) {}
    // The order counts: the fields come back first, then the matrix scale derived from them, then
    // the projection, and the repaint last. CanvasBuffer has to be back before AtualizarTela, or
    // the view would still hold the print canvas while it repaints. Imprimindo is not saved but
    // simply cleared.
    ~EstadoTela() {
        v_.Imprimindo = 0;
        v_.CanvasBuffer = canvas_;
        v_.OrigemX = origemX_;
        v_.OrigemY = origemY_;
        v_.Escala = escala_;
        v_.JanelaEsquerda = esquerda_;
        v_.JanelaDireita = direita_;
        v_.JanelaTopo = topo_;
        v_.JanelaBase = base_;
        v_.ProfundidadeRecorte = profundidade_;
        v_.MatrizVista.DefinirEscala(CGfx3D::EscalaDaMatriz(escala_));
        v_.ProjetarModelo();
        v_.AtualizarTela();
    }
    // A copy would put the old state back a second time, over whatever had changed in between.
    EstadoTela(const EstadoTela&) = delete;
    EstadoTela& operator=(const EstadoTela&) = delete;

private:
    CGfx3D& v_;
    std::int32_t origemX_, origemY_;
    float escala_;
    std::int32_t esquerda_, direita_, topo_, base_, profundidade_;
    // Borrowed: it is kept only to be put back, and is not freed here.
    plat::Canvas* canvas_;
};

} // namespace

// Turns two screen corners into model units by undoing the view's mapping. With Escala = -2, s is
// 50 pixels per unit; if OrigemX is 100, corners at x = 100 and 600 give XMin 0, XMax 10 and
// Largura 10. Escala has to be negative for s, and with it the sizes, to come out positive.
CGfx3D::SAreaImpressao CGfx3D::AreaImpressao(float x1, float y1, float x2, float y2) const {
    // s: screen pixels per model unit at the current zoom.
    const double s = -1.0 / (static_cast<double>(Escala) * 0.01);
    const auto px = [&](double x) { return (x - OrigemX) / s; };
    // Reversed against px because screen y grows downwards and model y upwards.
    const auto py = [&](double y) { return (OrigemY - y) / s; };
    SAreaImpressao a;
    a.LarguraPixels = static_cast<int>(std::fabs(x2 - x1));
    a.AlturaPixels = static_cast<int>(std::fabs(y2 - y1));
    // Taking the smaller and the larger value makes the result independent of the direction of the
    // drag.
    a.XMin = std::min(px(x1), px(x2));
    a.XMax = std::max(px(x1), px(x2));
    a.YMax = std::max(py(y1), py(y2));
    a.YMin = std::min(py(y1), py(y2));
    a.Largura = std::fabs(static_cast<double>(x2) - x1) / s;
    a.Altura = std::fabs(static_cast<double>(y2) - y1) / s;
    return a;
}

// Returns true when the area is refused, after telling the user. One side must reach
// PixelsDeUmClique and neither may be zero once cut to whole pixels: a long thin strip passes, a
// flat line does not, however long.
bool CGfx3D::RecusarAreaImpressao(float x1, float y1, float x2, float y2) {
    const int dx = std::abs(static_cast<int>(x2 - x1)), dy = std::abs(static_cast<int>(y2 - y1));
    if ((dx >= PixelsDeUmClique || dy >= PixelsDeUmClique) && dx > 0 && dy > 0) return false;
    // Such an area prints a page with the title block and nothing else.
    EscreverMensagem("Área de impressão vazia: arraste um retângulo sobre o desenho ou clique em dois cantos "
                     "opostos.");
    return true;
}

// The first corner comes from the last point answered in Comando, the second from the arguments.
// The request carries the area, the job texts and the drawing callback to the form, which calls
// back for each drawing it needs.
void CGfx3D::ImprimirArea(float x2, float y2) {
    if (!OnFormularioImpressao || !Modelo) return;
    if (RecusarAreaImpressao(Comando.RespostaX, Comando.RespostaY, x2, y2)) return;
    SPedidoImpressao p;
    p.Area = AreaImpressao(Comando.RespostaX, Comando.RespostaY, x2, y2);
    p.UnidadeComprimento = UnidadeComprimentoAtual;
    // The font comes from the canvas in use, or else from the display settings; with neither, the
    // request keeps its default.
    if (CanvasBuffer)
        p.Fonte = CanvasBuffer->Font;
    else if (Exibir)
        p.Fonte = Exibir->Fonte;
    CModelo& m = *Modelo;
    // The order of the four texts is the one in which they are read back below; change both
    // together.
    p.Identificacao = {m.Cliente, m.Obra, m.Trabalho, m.Responsavel};
    // The callback captures the view by pointer, so it must not be called after the view is gone.
    p.Renderizar = [this](plat::Canvas& alvo, const SPaginaImpressao& pagina, bool usarTudo, double escala,
                          bool preview) { DesenharImpressao(alvo, pagina, usarTudo, escala, preview); };
    // A false answer leaves the model's job texts as they were, whatever was typed in the form.
    if (!OnFormularioImpressao(p)) return;
    CopiarTextoObra(m.Cliente, p.Identificacao[0]);
    CopiarTextoObra(m.Obra, p.Identificacao[1]);
    CopiarTextoObra(m.Trabalho, p.Identificacao[2]);
    CopiarTextoObra(m.Responsavel, p.Identificacao[3]);
}

// An empty result means no legend: without a main window, on the other pages, or when the list
// concerned has no text to give.
std::string CGfx3D::LegendaImpressao() const {
    if (!JanelaPrincipal) return {};
    IJanelaPrincipal& janela = *JanelaPrincipal;
    switch (Pagina) {
    case PaginaAcoes:
        if (const auto t = janela.TextoSelecionado(componentes_janela::LB_Acoes)) return "Ações: " + *t;
        break;
    case PaginaDimensionamento:
        // Only a selected combination names the page.
        if (janela.IndiceSelecionado(componentes_janela::lbx_cmb) >= 0)
            if (const auto t = janela.TextoSelecionado(componentes_janela::lbx_cmb)) return "Dimesnionamento: " + *t;
        break;
    case PaginaResultados: {
        const auto combinacao = janela.TextoSelecionado(componentes_janela::cmb_diag_comb);
        const auto tipo = janela.TextoSelecionado(componentes_janela::cmb_diag);
        // Both texts are needed; with one missing there is no legend rather than half of one.
        if (combinacao && tipo) return "Resultados: " + *combinacao + " " + *tipo;
        break;
    }
    default:
        break;
    }
    return {};
}

// Borrows the view to draw on alvo: window, origin and scale are set for the page, the model is
// projected again, the scene drawn, and EstadoTela puts it all back on return. escala is target
// pixels per model unit; zero, negative, infinite or not-a-number values are turned away before
// anything changes.
void CGfx3D::DesenharImpressao(plat::Canvas& alvo, const SPaginaImpressao& pagina, bool usarTudo, double escala,
                               bool preview) {
    if (!Modelo || !Exibir || !(escala > 0) || !std::isfinite(escala)) return;
    const EstadoTela tela(*this);
    const SRetanguloImpressao& r = pagina.AreaDesenho;
    const SAreaImpressao& a = pagina.Area;

    JanelaEsquerda = static_cast<int>(r.Left);
    JanelaTopo = static_cast<int>(r.Top);
    JanelaDireita = static_cast<int>(r.Right);
    JanelaBase = static_cast<int>(r.Bottom);
    ProfundidadeRecorte = ProfundidadeDoViewport();
    // The area's centre on the centre of the drawing area.
    OrigemX = static_cast<int>((r.Left + r.Right) / 2 - escala * (a.XMin + a.XMax) / 2);
    // The plus sign answers to y growing downwards. At 50 pixels per unit, with Top 0, Bottom 800
    // and y from 0 to 4, OrigemY is 500: the area runs from 300 to 500, centred on 400.
    OrigemY = static_cast<int>((r.Top + r.Bottom) / 2 + escala * (a.YMax + a.YMin) / 2);
    // The inverse of s in AreaImpressao: 50 pixels per unit gives -2. The matrix and the
    // projection must follow it before the scene is drawn.
    Escala = static_cast<float>(-1.0 / (escala * 0.01));
    MatrizVista.DefinirEscala(EscalaDaMatriz(Escala));
    ProjetarModelo();

    alvo.Font = Exibir->Fonte;
    alvo.Font.Color = plat::clBlack;
    CanvasBuffer = &alvo;
    Imprimindo = 1;
    DesenharCena();

    // Called after the scene, so it draws over it; the flag passed is true for the printer and
    // false for the preview.
    if (pagina.DesenharMargens) pagina.DesenharMargens(alvo, !preview);

    // The scene is drawn beyond the picked area, so four white rectangles cover what lies around
    // it. At 50 pixels per unit, a width of 10 on a drawing area from 0 to 1000 leaves 250 to 750
    // uncovered.
    if (!usarTudo) {
        alvo.Pen = {};
        alvo.Pen.Color = plat::clWhite;
        alvo.Brush.Style(plat::EstiloPincel::Solid);
        alvo.Brush.Color(plat::clWhite);
        const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        const double hw = escala * a.Largura / 2, hh = escala * a.Altura / 2;
        const int direita = static_cast<int>(r.Right), base = static_cast<int>(r.Bottom);
        alvo.Rectangle(0, 0, static_cast<int>(cx - hw), base);
        alvo.Rectangle(0, 0, direita, static_cast<int>(cy - hh));
        alvo.Rectangle(static_cast<int>(cx + hw), 0, direita, base);
        alvo.Rectangle(0, static_cast<int>(cy + hh), direita, base);
    }

    const std::string legenda = LegendaImpressao();
    if (!legenda.empty()) {
        alvo.Font.Color = plat::clBlack;
        alvo.Brush.Style(plat::EstiloPincel::Clear);
        // SetTextAlign hands back the former alignment, restored once the legend is out.
        const unsigned antes = alvo.SetTextAlign(plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);
        alvo.TextOut(static_cast<int>(r.Left), static_cast<int>(r.Bottom), legenda);
        alvo.SetTextAlign(antes);
    }

    // Must run before the return, while the view still has the print scale.
    DesenharEixosImpressao(alvo, pagina.CaixaEixos);
}

// Draws the three axes from the centre of the box, turned as the model is in the view.
void CGfx3D::DesenharEixosImpressao(plat::Canvas& alvo, const SRetanguloImpressao& caixa) {
    const double s = MatrizVista.Escala();
    if (!(s != 0) || !std::isfinite(s)) return;
    // Dividing by the scale makes the drawn length independent of the zoom: in a box 100 wide, an
    // axis lying in the view plane comes out 45 long.
    const float l = static_cast<float>(0.9 * (caixa.Right - caixa.Left) / 2 / s);
    const double cx = (caixa.Left + caixa.Right) / 2, cy = (caixa.Top + caixa.Bottom) / 2;
    const double tw = alvo.TextWidth("X") / 2.0;
    const double th = std::abs(alvo.Font.Height(alvo.PixelsPerInch())) / 2.0;

    float ox = 0, oy = 0, oz = 0;
    // The projection adds the view's origin, so the projected zero point is subtracted from each
    // axis end to leave its direction alone.
    Projetar(ox, oy, oz);
    struct Eixo {
        float X, Y, Z;
        std::int32_t Cor;
        const char* Letra;
    };
    const Eixo eixos[3] = {{l, 0, 0, clEixoX, "X"}, {0, l, 0, clEixoY, "Y"}, {0, 0, l, clEixoZ, "Z"}};
    const unsigned antes = alvo.SetTextAlign(plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);
    for (const Eixo& e : eixos) {
        float px = e.X, py = e.Y, pz = e.Z;
        Projetar(px, py, pz);
        const double dx = px - ox, dy = py - oy;
        const double comprimento = std::hypot(dx, dy);
        // An axis seen end-on has neither arrow nor letter.
        if (!(comprimento > 10)) continue;
        const plat::Cor cor = static_cast<plat::Cor>(e.Cor);
        alvo.Pen = {};
        alvo.Pen.Color = cor;
        alvo.Brush.Style(plat::EstiloPincel::Solid);
        alvo.Brush.Color(cor);
        alvo.MoveTo(static_cast<int>(cx), static_cast<int>(cy));
        alvo.LineTo(static_cast<int>(cx + dx), static_cast<int>(cy + dy));
        // The arrow head grows with the axis as seen: a drawn length of 40 gives h = 10 and two
        // edges of 5, each turned 135 degrees from the axis direction so that they point back from
        // the tip.
        const float h = static_cast<float>(0.25 * comprimento);
        const float theta = AnguloVetor2D(0, 0, static_cast<float>(dx), static_cast<float>(dy));
        constexpr float tresQuartos = 3 * std::numbers::pi_v<float> / 4;
        float ax = h / 2, ay = 0, bx = h / 2, by = 0;
        RotacionarPonto2D(ax, ay, theta - tresQuartos);
        RotacionarPonto2D(bx, by, theta + tresQuartos);
        const double tx = cx + dx, ty = cy + dy;
        const plat::Ponto ponta[3] = {{static_cast<int>(tx), static_cast<int>(ty)},
                                      {static_cast<int>(tx + ax), static_cast<int>(ty + ay)},
                                      {static_cast<int>(tx + bx), static_cast<int>(ty + by)}};
        alvo.Polygon(ponta);
        alvo.Brush.Color(plat::clWhite);
        alvo.Font.Color = cor;
        // The letter is centred on the middle of the axis by taking off half its width and height.
        alvo.TextOut(static_cast<int>(cx + dx / 2 - tw), static_cast<int>(cy + dy / 2 - th), e.Letra);
    }
    alvo.SetTextAlign(antes);
}
