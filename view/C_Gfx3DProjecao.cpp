// Projection and navigation: the view matrix and its pixel origin, the inverse for clicks,
// the viewport and back-buffer size, zooms, the preset views, rotation and the orbit drag,
// and the small helpers over selections and hidden entities that the commands use.
#include "C_Gfx3D.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "CaixaDesenho.h"
#include "Texto.h"

namespace {

constexpr float EscalaMinima = 0.01f; // smallest magnitude of the zoom value
constexpr double GrausParaRadianos = std::numbers::pi / 180.0;

// Cursor indices the main window registers for the orbit zones.
constexpr int CursorOrbitaDentro = 8;
constexpr int CursorOrbitaFora = 9;
constexpr int CursorOrbitaHorizontal = 10;
constexpr int CursorOrbitaVertical = 11;

// Axis-aligned box kept in doubles. It has no empty state: it must start from a first point
// through De, because Incluir only widens it. That is why the callers hold it in an optional until
// a point turns up.
struct Caixa {
    double Min[3];
    double Max[3];
    void Incluir(double x, double y, double z) {
        const double p[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            Min[i] = std::min(Min[i], p[i]);
            Max[i] = std::max(Max[i], p[i]);
        }
    }
    static Caixa De(double x, double y, double z) { return {{x, y, z}, {x, y, z}}; }
};

// The box of the nodes that pass the filter, in model coordinates; none when no node does.
template <class Filtro> std::optional<Caixa> CaixaDosNos(const CListaPontos& nos, Filtro aceitar) {
    std::optional<Caixa> caixa;
    for (CEntidade* e : nos) {
        const auto* no = static_cast<const CPonto*>(e);
        if (!aceitar(*no)) continue;
        if (caixa)
            caixa->Incluir(no->X, no->Y, no->Z);
        else
            caixa = Caixa::De(no->X, no->Y, no->Z);
    }
    return caixa;
}

// The screen box (origin 0, 0) of the eight corners of a model box.
Caixa CaixaProjetada(const CMath& m, const Caixa& c) {
    // Each bit of i picks the minimum or maximum of one axis: i = 5 (binary 101) is the corner
    // with maximum X, minimum Y and maximum Z. All eight are needed because in a turned view any
    // of them may be the outermost on the screen. The loop always fills the box, so the final
    // dereference has a value.
    std::optional<Caixa> tela;
    for (int i = 0; i < 8; ++i) {
        float x, y, z;
        CMath::TransformarPonto(m, float((i & 1) ? c.Max[0] : c.Min[0]), float((i & 2) ? c.Max[1] : c.Min[1]),
                                float((i & 4) ? c.Max[2] : c.Min[2]), x, y, z);
        if (tela)
            tela->Incluir(x, y, z);
        else
            tela = Caixa::De(x, y, z);
    }
    return *tela;
}

// Pixel boxes of the orbit markers, as drawn; a point is inside when it lies in the drawn
// rectangle (right column and bottom row excluded).
struct ZonasOrbita {
    plat::Retangulo Esquerdo, Direito, Topo, Base;
    int CentroX, CentroY, Raio;

    explicit ZonasOrbita(const CGfx3D& v) {
        // With a right edge of 800, a top of 0 and a bottom of 633, the radius is 300 and the
        // centre is 400, 316. The left marker then spans 84 to 116 across and 300 to 332 down, and
        // the top one 384 to 416 across and 0 to 32 down.
        const int w = v.JanelaDireita, t = v.JanelaTopo, h = v.JanelaBase;
        const int cx = w / 2;
        Raio = (h - 33) / 2;
        Esquerdo = {cx - Raio - 16, Raio, cx - Raio + 16, Raio + 32};
        Direito = {cx + Raio - 16, Raio, cx + Raio + 16, Raio + 32};
        Topo = {cx - 16, t, cx + 16, t + 32};
        Base = {cx - 16, h - 33, cx + 16, h - 1};
        CentroX = static_cast<int>(w * 0.5);
        CentroY = static_cast<int>((h - 33) * 0.5 + 16);
    }
    static bool Em(const plat::Retangulo& r, int x, int y) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    }
    bool Lateral(int x, int y) const { return Em(Esquerdo, x, y) || Em(Direito, x, y); }
    bool Vertical(int x, int y) const { return Em(Topo, x, y) || Em(Base, x, y); }
    // Compares squared distances, so no root is needed; a point exactly on the radius counts as
    // inside.
    bool NoCirculo(int x, int y) const {
        const double dx = x - CentroX, dy = y - CentroY;
        return dx * dx + dy * dy <= double(Raio) * Raio;
    }
};

} // namespace

// The zoom value runs against the size of the picture: -1 gives a matrix scale of 100, -2 gives 50
// and the limit of -0.01 gives 10000. Zero would divide by zero, which the EscalaMinima checks in
// the zooms prevent.
float CGfx3D::EscalaDaMatriz(float escala) {
    return -1.0f / (escala * 0.01f);
}

// Without a graphical application object the cast fails and the answer is false, before any cursor
// is queried. Only an application-wide override cursor is seen, not one set on a single widget.
bool CGfx3D::CursorAmpulheta() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// ---------------------------------------------------------------------------------------------
// Viewport and origin

void CGfx3D::Redimensionar(int esquerda, int direita, int topo, int base) {
    if (!Pronto || !Buffer) return;
    // The old centre has to be taken before the edges are overwritten; the shift of the origin
    // below is the difference between the two centres.
    const int centroX = (JanelaEsquerda + JanelaDireita) / 2;
    const int centroY = (JanelaTopo + JanelaBase) / 2;

    JanelaEsquerda = esquerda;
    // The caller gives the last column and row, while the stored edges lie one past them: 0 to 799
    // is kept as 0 and 800, a width of 800.
    JanelaDireita = direita + 1;
    JanelaTopo = topo;
    JanelaBase = base + 1;

    // The margin keeps shapes that stick out of the viewport (wide pens, symbols) drawable.
    const int largura = std::abs(JanelaDireita - JanelaEsquerda) + 15;
    const int altura = std::abs(JanelaBase - JanelaTopo) + 15;
    Buffer->Redimensionar(largura, altura, static_cast<plat::Cor>(clFundo));

    // The picture stays centred: the origin follows the centre of the viewport.
    OrigemX += (JanelaEsquerda + JanelaDireita) / 2 - centroX;
    OrigemY += (JanelaTopo + JanelaBase) / 2 - centroY;

    ProfundidadeRecorte = ProfundidadeDoViewport();
}

// Counts how often the longer side can be halved before it reaches zero, less 2. For 800 the
// values 800, 400, 200, 100, 50, 25, 12, 6, 3 and 1 make ten steps, so the result is 8. A viewport
// of no size gives -2.
int CGfx3D::ProfundidadeDoViewport() const {
    int valor = std::max(JanelaDireita - JanelaEsquerda, JanelaBase - JanelaTopo);
    int profundidade = -2;
    while (valor != 0) {
        ++profundidade;
        valor /= 2;
    }
    return profundidade;
}

// The origin is measured from the viewport's own corner, so only its width and height count here,
// not its position.
void CGfx3D::CentralizarOrigem() {
    OrigemX = static_cast<int>((JanelaDireita - JanelaEsquerda) * 0.5);
    OrigemY = static_cast<int>((JanelaBase - JanelaTopo) * 0.5);
}

// ---------------------------------------------------------------------------------------------
// Projection and its inverse

void CGfx3D::Projetar(float& x, float& y, float& z) {
    // With drawing inactive the point comes back unchanged, still in model coordinates.
    if (!DesenhoAtivo) return;
    float xo, yo, zo;
    // The matrix gives positions relative to the origin; the origin is then added to x and y only,
    // and the depth in z stays as it came.
    CMath::TransformarPonto(MatrizVista, x, y, z, xo, yo, zo);
    x = xo + static_cast<float>(OrigemX);
    y = yo + static_cast<float>(OrigemY);
    z = zo;
}

// Node and axis screen positions are stored, not computed on demand, so this has to run after a
// change of matrix or origin before anything reads TelaX, TelaY or Tela.
void CGfx3D::ProjetarModelo() {
    if (!Modelo) return;
    CGeometria& g = Modelo->Geometria;
    const bool deformada = Exibir && Exibir->Deformada;
    const float fator = Exibir ? Exibir->FatorDeform : 1.0f;
    for (CEntidade* e : g.Nos) {
        auto* no = static_cast<CPonto*>(e);
        no->TelaX = no->X;
        no->TelaY = no->Y;
        no->TelaZ = no->Z;
        Projetar(no->TelaX, no->TelaY, no->TelaZ);
        if (deformada) {
            // While the deformed shape is shown these three hold its screen position.
            float* d = no->Deslocamentos;
            // The displacement is scaled before projecting: a node at X 100 displaced by 0.5 with
            // a factor of 20 is drawn from X 110. The model coordinates themselves are not
            // altered.
            float x = no->X + d[0] * fator, y = no->Y + d[1] * fator, z = no->Z + d[2] * fator;
            Projetar(x, y, z);
            d[3] = x;
            d[4] = y;
            d[5] = z;
        }
    }
    // OrbitarMouse takes its pivot from these screen limits, so they are refreshed once every node
    // has its new position.
    g.Nos.AtualizarLimitesTela();
    for (CEntidade* e : g.Eixos) {
        auto* eixo = static_cast<CEixo*>(e);
        // An axis holds its two end points as consecutive triples, at 0 and at 3.
        for (int i = 0; i < 6; i += 3) {
            eixo->Tela[i] = eixo->Extremos[i];
            eixo->Tela[i + 1] = eixo->Extremos[i + 1];
            eixo->Tela[i + 2] = eixo->Extremos[i + 2];
            Projetar(eixo->Tela[i], eixo->Tela[i + 1], eixo->Tela[i + 2]);
        }
    }
}

void CGfx3D::Desprojetar(float& x, float& y, float& z) {
    // Without display settings the plan of view 0 is used. A value outside 0 to 6 returns with the
    // point untouched, so the caller still has the pixel position in x and y.
    const int proj = Exibir ? Exibir->Proj : 0;
    if (proj < 0 || proj > 6) return;
    // The isometric presets turn the view matrix (the commands that set them do), so a click
    // finds its point on the plan z = 0 through the same matrix as the drawing.
    const int plano = proj <= 2 ? proj : 0;
    float rx, ry, rz;
    CMath::DesprojetarNoPlano(MatrizVista, static_cast<float>(OrigemX), static_cast<float>(OrigemY), x, y, rx, ry,
                              rz, plano);
    x = rx;
    y = ry;
    z = rz;
}

// ---------------------------------------------------------------------------------------------
// Zooms

void CGfx3D::ZoomPonto(int px, int py, float fator) {
    // A zero, negative or undefined factor would collapse or mirror the picture.
    if (!(fator > 0.0f) || !std::isfinite(fator)) return;
    // A factor below 1 enlarges the picture, since the zoom value runs against its size. Node
    // screen positions are not refreshed here; ZoomJanela, for one, calls ProjetarModelo after it.
    const float anterior = Escala;
    Escala = Escala * fator;
    double efetivo = fator;
    if (std::fabs(Escala) < EscalaMinima) {
        // Keeps the sign while stopping at the limit. From -0.012 with a factor of 0.5 the result
        // would be -0.006; it becomes -0.01, and the factor really applied is about 0.83, not 0.5.
        Escala = std::copysign(EscalaMinima, Escala);
        // At the limit the point keeps its place for the zoom actually made.
        if (anterior != 0.0f) efetivo = double(Escala) / anterior;
    }
    MatrizVista.DefinirEscala(EscalaDaMatriz(Escala));
    // Moves the origin so that the given pixel stays over the same model point. With the origin at
    // 400, the pixel at 500 and a factor of 0.5, the distance grows from 100 to 200, so the origin
    // goes to 300.
    const double dx = px - OrigemX;
    const double dy = py - OrigemY;
    OrigemX = static_cast<int>(OrigemX - (dx / efetivo - dx));
    OrigemY = static_cast<int>(OrigemY - (dy / efetivo - dy));
}

void CGfx3D::ZoomJanela(double x1, double y1, double x2, double y2) {
    // Only a window under 10 pixels both ways is ignored; one of 4 by 200 still zooms.
    if (std::fabs(x1 - x2) < 10 && std::fabs(y1 - y2) < 10) return;
    const int largura = JanelaDireita - JanelaEsquerda;
    const int altura = JanelaBase - JanelaTopo;
    // The proportions decide which side limits the zoom, so that the whole window fits. In a
    // viewport of 800 by 600, a window of 200 by 100 is the wider shape and gives 200 / 800 =
    // 0.25; one of 100 by 150 is governed by its height and gives 150 / 600 = 0.25. The corners
    // may come in either order, hence the absolute values.
    const double aspectoJanela = altura == 0 ? double(largura) : double(largura) / altura;
    const double aspecto = y1 == y2 ? x1 - x2 : (x1 - x2) / (y1 - y2);
    double fator;
    if (std::fabs(aspecto) > aspectoJanela)
        fator = std::fabs((x1 - x2) / largura);
    else
        fator = std::fabs((y1 - y2) / altura);
    // A window larger than the viewport has its factor inverted, 2 becoming 0.5, so this method
    // never zooms out.
    if (fator > 1) fator = 1 / fator;
    // A side of no size (or a viewport of none) gives no factor: the zoom is ignored.
    if (!(fator > 0) || !std::isfinite(fator)) return;

    // The zoom holds the centre of the window in place, which is what lets the next two lines
    // carry that same pixel to the centre of the viewport. With a centre at 300 in a width of 800,
    // the origin moves by 100.
    ZoomPonto(static_cast<int>((x1 + x2) / 2), static_cast<int>((y1 + y2) / 2), static_cast<float>(fator));
    OrigemX = static_cast<int>(OrigemX + largura / 2 - (x1 + x2) / 2);
    OrigemY = static_cast<int>(OrigemY + altura / 2 - (y1 + y2) / 2);
    ProjetarModelo();
}

// The margin is a fraction of each side and is added at both ends: 100 to 300 with 0.1 becomes 80
// to 320. The order of the corners is respected, so a window drawn backwards also grows.
void CGfx3D::ZoomJanelaMargem(double x1, double y1, double x2, double y2, double margem) {
    const double mx = std::fabs(x2 - x1) * margem;
    const double my = std::fabs(y2 - y1) * margem;
    if (x1 <= x2) {
        x1 -= mx;
        x2 += mx;
    } else {
        x1 += mx;
        x2 -= mx;
    }
    if (y1 <= y2) {
        y1 -= my;
        y2 += my;
    } else {
        y1 += my;
        y2 -= my;
    }
    ZoomJanela(x1, y1, x2, y2);
}

// Works in two passes: it measures the structure at a trial scale with the origin at zero, derives
// the scale that fits, then projects the box again at that scale to centre it. The trial
// overwrites the current view, so each later exit without a result must restore it.
void CGfx3D::ZoomExtensao() {
    if (!Pronto || !Modelo) return;
    CListaPontos& nos = Modelo->Geometria.Nos;
    if (nos.Vazia()) return;
    const int largura = JanelaDireita - JanelaEsquerda;
    const int altura = JanelaBase - JanelaTopo;
    // Before the first resize there is nothing to fit into.
    if (largura <= 0 || altura <= 0) return;

    const float escalaAnterior = Escala;
    const int origemXAnterior = OrigemX, origemYAnterior = OrigemY;
    // The nodes are projected again as well, because the trial pass has already replaced their
    // screen positions.
    const auto manterVista = [&] {
        Escala = escalaAnterior;
        OrigemX = origemXAnterior;
        OrigemY = origemYAnterior;
        MatrizVista.DefinirEscala(EscalaDaMatriz(Escala));
        ProjetarModelo();
    };

    // The fitting formula below relies on this trial value of -1: sizes measured here are
    // multiplied by the inverse of the final magnitude.
    Escala = -1.0f;
    OrigemX = OrigemY = 0;
    MatrizVista.DefinirEscala(EscalaDaMatriz(Escala));
    ProjetarModelo();

    // The scene counts in Aux the shown bars at each node.
    const bool todos = Exibir && Exibir->DesenharDeformadaIgnorandoLayersInvisiveis;
    const auto usado = [](const CPonto& n) { return n.Aux != 0; };
    std::optional<Caixa> caixa = CaixaDosNos(nos, [&](const CPonto& n) { return todos || usado(n); });
    if (!caixa) {
        // Nothing is shown (every layer hidden): nothing to fit, the view stays as it was.
        manterVista();
        return;
    }

    // The corners of the model box are measured, not the nodes themselves, so a turned view may
    // leave more room around the structure than the margin asks for.
    Caixa tela = CaixaProjetada(MatrizVista, *caixa);
    // Truncation makes an extent below one pixel count as none, so 0.7 becomes 0.
    const double w = std::trunc(tela.Max[0] - tela.Min[0]);
    double h = std::trunc(tela.Max[1] - tela.Min[1]);
    if (w == 0 && h == 0) {
        // The structure is a single point on the screen (one node, or nodes in a line seen
        // end-on): there is no extent to fit, so the view stays as it was.
        manterVista();
        return;
    }
    double aspecto;
    // A height of 0 or 1 is treated as 1, which avoids the division by zero for a structure seen
    // as a horizontal line: 400 by 0 gets a proportion of 400 and is fitted by its width.
    if (std::fabs(h) > 1) {
        aspecto = w / h;
    } else {
        aspecto = w;
        h = 1;
    }
    const double aspectoJanela = double(largura) / altura;
    double tamanho, vao;
    if (aspecto >= aspectoJanela) {
        tamanho = std::fabs(w) < 0.00001 ? 1.0 : w;
        vao = largura;
    } else {
        tamanho = h;
        vao = altura;
    }
    // Leaves the structure 90 % of the governing side. A width of 400 in a viewport of 800 gives
    // -1 / 1.8, about -0.556; the picture grows 1.8 times, to 720 pixels.
    Escala = static_cast<float>(-1.0 / (0.9 * vao / tamanho));
    // A very small structure would ask for an enormous picture: 1 pixel in 800 gives about
    // -0.0014, which is held at -0.01.
    if (std::fabs(Escala) < EscalaMinima) Escala = std::copysign(EscalaMinima, Escala);
    MatrizVista.DefinirEscala(EscalaDaMatriz(Escala));

    // Even when the scale was fitted to all nodes, the centring prefers those with shown bars, and
    // falls back to the earlier box when there are none.
    if (std::optional<Caixa> usados = CaixaDosNos(nos, usado)) caixa = usados;
    tela = CaixaProjetada(MatrizVista, *caixa);
    // The box was projected without an origin, so the origin is simply the gap between the two
    // centres. A box from -100 to 500 in a width of 800 gives 400 - 200 = 200, and the structure
    // appears from 100 to 700.
    OrigemX = static_cast<int>(largura * 0.5 - (tela.Min[0] + tela.Max[0]) * 0.5);
    OrigemY = static_cast<int>(altura * 0.5 - (tela.Min[1] + tela.Max[1]) * 0.5);
    ProjetarModelo();
}

void CGfx3D::ZoomSelecao() {
    if (!Modelo) return;
    CGeometria& g = Modelo->Geometria;
    if (g.Nos.Vazia()) return;
    // Selected bars take precedence: once one of them has an end node, separately selected nodes
    // are ignored. With neither, the method returns before the view is disturbed.
    const bool porBarras = std::any_of(g.Barras.begin(), g.Barras.end(), [](const CEntidade* b) {
        const auto* barra = static_cast<const CLinha*>(b);
        return barra->Selecionado && (barra->NoInicial || barra->NoFinal);
    });
    const bool porNos = std::any_of(g.Nos.begin(), g.Nos.end(), [](const CEntidade* n) { return n->Selecionado; });
    if (!porBarras && !porNos) return;

    // Starts from the full view because ZoomJanela can only enlarge, and because the boxes below
    // read the screen positions this call refreshes.
    ZoomExtensao();

    std::optional<Caixa> tela;
    const auto incluir = [&tela](const CPonto* no) {
        if (!no) return;
        if (tela)
            tela->Incluir(no->TelaX, no->TelaY, no->TelaZ);
        else
            tela = Caixa::De(no->TelaX, no->TelaY, no->TelaZ);
    };
    if (porBarras) {
        for (CEntidade* e : g.Barras) {
            const auto* barra = static_cast<const CLinha*>(e);
            if (!barra->Selecionado) continue;
            incluir(barra->NoInicial);
            incluir(barra->NoFinal);
        }
    } else {
        for (CEntidade* e : g.Nos)
            if (e->Selecionado) incluir(static_cast<const CPonto*>(e));
    }

    if (!tela) return;
    double x1 = tela->Min[0], y1 = tela->Min[1], x2 = tela->Max[0], y2 = tela->Max[1];
    if (x2 - x1 < 10 && y2 - y1 < 10) {
        // A point, or nearly: zoom on a small square around it.
        const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        // The square of 12 pixels must stay above the 10 pixel threshold of ZoomJanela, or the
        // zoom on a single node would be ignored. With the margin it becomes 14.4.
        x1 = cx - 6;
        x2 = cx + 6;
        y1 = cy - 6;
        y2 = cy + 6;
    }
    ZoomJanelaMargem(x1, y1, x2, y2, 0.1);
    Redesenhar();
}

// ---------------------------------------------------------------------------------------------
// View commands

int CGfx3D::ComandoVista(std::string_view texto) {
    // No project is open while the hourglass shows: the view is left alone and whatever
    // was running ends.
    if (CursorAmpulheta()) {
        FinalizarComando();
        return 0;
    }
    const auto e = [texto](std::string_view nome) { return plat::IguaisSemCaixa(texto, nome); };
    // Proj has to match the rotation, since Desprojetar picks the plane for clicks from it. The
    // matrix is set up with a scale of 1, and ZoomExtensao then finds the one that fits.
    const auto vistaLivre = [this](std::uint8_t proj, float ax, float ay, float az) {
        EscreverMensagem("Vista livre 3D");
        Exibir->Proj = proj;
        MatrizVista.DefinirVista(1.0f, ax, ay, az);
        ZoomExtensao();
        Redesenhar();
    };
    const float meioPi = static_cast<float>(std::numbers::pi / 2);
    const int centroX = static_cast<int>((JanelaDireita - JanelaEsquerda) * 0.5);
    const int centroY = static_cast<int>((JanelaBase - JanelaTopo) * 0.5);
    // The two factors are inverses of each other, so zooming in and then out at the same pixel
    // returns to the same zoom value, short of the limit and rounding.
    constexpr float Aproximar = 0.8333333f; // the picture grows 1.2 times
    constexpr float Afastar = 1.2f;

    if (e("PROJ_XY")) {
        vistaLivre(0, 0, 0, 0);
    } else if (e("PROJ_XZ")) {
        vistaLivre(1, -meioPi, 0, 0);
    } else if (e("PROJ_YZ")) {
        vistaLivre(2, -meioPi, -meioPi, 0);
    } else if (e("ZIN_W")) {
        // The mouse position is turned into viewport pixels by taking off the window edges, as the
        // origin used by ZoomPonto is measured from there.
        ZoomPonto(UltimoMouse.X - JanelaEsquerda, UltimoMouse.Y - JanelaTopo, Aproximar);
    } else if (e("ZOUT_W")) {
        ZoomPonto(UltimoMouse.X - JanelaEsquerda, UltimoMouse.Y - JanelaTopo, Afastar);
    } else if (e("ZIN")) {
        ZoomPonto(centroX, centroY, Aproximar);
    } else if (e("ZOUT")) {
        ZoomPonto(centroX, centroY, Afastar);
    } else if (e("ZEN")) {
        ZoomExtensao();
        Redesenhar();
    } else if (e("VISTA_3D")) {
        // Proj 0 goes with this tilted view, so clicks are still resolved on the plan z = 0.
        vistaLivre(0, float(-55 * GrausParaRadianos), 0, float(45 * GrausParaRadianos));
    }
    // Reached by every name, even an unknown one, which changes no view but still refreshes the
    // screen and returns 1. The four point zooms do no redrawing in their own branches.
    AtualizarTela();
    DesenharElastico(UltimoMouse.X, UltimoMouse.Y);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Rotation and orbit

void CGfx3D::GirarVista(int tipo, float angulo, float px, float py, float pz) {
    const auto girar = [angulo](CMath& m, int eixo) {
        if (eixo == 1)
            m.GirarX(angulo);
        else if (eixo == 2)
            m.GirarY(angulo);
        else
            m.GirarZ(angulo);
    };
    // Types 1 to 3 turn about model X, Y and Z with the pivot in model coordinates; 5 to 7 turn
    // about the screen axes with the pivot relative to the origin. Other values, 4 included,
    // change nothing.
    if (tipo >= 1 && tipo <= 3) {
        // About a model axis: the turn happens before the view transform.
        CMath giro(4, 4);
        giro.Identidade();
        // The pivot is brought to zero, the turn made and the pivot put back, so that point stays
        // where it was. Without the two moves the structure would swing around the model origin.
        giro.Transladar(-px, -py, -pz);
        girar(giro, tipo);
        giro.Transladar(px, py, pz);
        MatrizVista = CMath::Multiplicar(MatrizVista, giro);
    } else if (tipo >= 5 && tipo <= 7) {
        // About a screen axis: the turn happens after it.
        MatrizVista.Transladar(-px, -py, -pz);
        // Taking off 4 maps types 5, 6 and 7 to axes 1, 2 and 3.
        girar(MatrizVista, tipo - 4);
        MatrizVista.Transladar(px, py, pz);
    }
}

void CGfx3D::DesenharMarcadoresOrbita() {
    if (!CanvasBuffer) return;
    plat::Canvas& c = *CanvasBuffer;
    // The small markers come from the same rectangles that OrbitarMouse tests, so a change to
    // ZonasOrbita moves the drawing and the click areas together.
    const ZonasOrbita z(*this);
    const int cx = JanelaDireita / 2;
    c.Pen.Color = plat::clRed;
    c.Pen.Width = 2;
    // A clear brush keeps the structure visible through the circles.
    c.Brush.Style(plat::EstiloPincel::Clear);
    c.Ellipse(cx - z.Raio, JanelaTopo + 16, cx + z.Raio, JanelaBase - 16);
    c.Ellipse(z.Esquerdo);
    c.Ellipse(z.Direito);
    c.Ellipse(z.Topo);
    c.Ellipse(z.Base);
    c.Pen.Width = 1;
}

void CGfx3D::OrbitarMouse(unsigned shift, int xPressionado, int yPressionado, int xAnterior, int yAnterior, int x,
                          int y) {
    if (!Modelo) return;
    CGeometria& g = Modelo->Geometria;
    const ZonasOrbita zonas(*this);
    // With the left button held the view turns; otherwise only the cursor changes, to show what a
    // press at this spot would do.
    if (shift & plat::EstadoShift::Left) {
        // The turn is made in steps, from the previous position to the current one, at one degree
        // per pixel. The zone is chosen by the point of the press, so a drag keeps its kind of
        // turn even when the pointer leaves that zone.
        const double dx = x - xAnterior, dy = y - yAnterior;
        // The limits hold the minimum in 0 to 2 and the maximum in 3 to 5. Their x and y already
        // include the origin, which is taken off for the pivot because GirarVista works on the
        // matrix, before the origin is added.
        const double* t = g.Nos.LimitesTela;
        // Screen turns go through the centre of the structure on the screen.
        const float px = float((t[0] + t[3]) * 0.5 - OrigemX);
        const float py = float((t[1] + t[4]) * 0.5 - OrigemY);
        const float pz = float((t[2] + t[5]) * 0.5);
        const auto graus = [](double a) { return float(a * GrausParaRadianos); };
        if (zonas.Lateral(xPressionado, yPressionado)) {
            GirarVista(6, graus(dx), px, py, pz);
        } else if (zonas.Vertical(xPressionado, yPressionado)) {
            GirarVista(5, graus(-dy), px, py, pz);
        } else if (zonas.NoCirculo(xPressionado, yPressionado)) {
            // Inside the circle two turns are combined: vertical movement tilts about the screen's
            // X axis, and horizontal movement spins the structure about its own Z axis, through
            // the centre of its model box.
            GirarVista(5, graus(-dy), px, py, pz);
            const double* m = g.Nos.LimitesModelo;
            GirarVista(3, graus(dx), float((m[0] + m[3]) * 0.5), float((m[1] + m[4]) * 0.5),
                       float((m[2] + m[5]) * 0.5));
        } else {
            // Outside the circle the picture turns in the plane of the screen. The sign changes in
            // the lower half so that the turn follows the pointer around the centre: 10 pixels to
            // the right give 10 degrees above the middle and -10 below it.
            GirarVista(7, graus(y > JanelaBase / 2 ? -dx : dx), px, py, pz);
        }
    } else {
        int cursor = CursorOrbitaFora;
        if (zonas.Lateral(x, y))
            cursor = CursorOrbitaHorizontal;
        else if (zonas.Vertical(x, y))
            cursor = CursorOrbitaVertical;
        else if (zonas.NoCirculo(x, y))
            cursor = CursorOrbitaDentro;
        DefinirCursor(cursor);
    }
    // The next step of the drag takes its pivots from these limits, so they are refreshed at the
    // end of each call.
    g.Nos.AtualizarLimites();
    g.Nos.AtualizarLimitesTela();
    g.Eixos.AtualizarExtensao();
}

// ---------------------------------------------------------------------------------------------
// Helpers over the model

int CGfx3D::ContarOcultos() const {
    // Counts bars and axes only; hidden nodes are not included.
    if (!Modelo) return 0;
    const CGeometria& g = Modelo->Geometria;
    const auto ocultos = [](const CListaEntidades& lista) {
        return static_cast<int>(std::count_if(lista.begin(), lista.end(), [](const CEntidade* e) { return !e->Visivel; }));
    };
    return ocultos(g.Barras) + ocultos(g.Eixos);
}

int CGfx3D::HabilitarShowLines() {
    // The handler receives the address of this local byte, 1 when something is hidden, so it must
    // read it during the call and not keep the pointer. With no handler the result is 0.
    const std::uint8_t algoOculto = ContarOcultos() != 0 ? 1 : 0;
    return OnMensagemGfx ? OnMensagemGfx("SHOWLINES_HABILITAR", &algoOculto) : 0;
}

// Only bars are inverted, hidden ones included; the selection of nodes and axes is left alone.
void CGfx3D::InverterSelecao() {
    if (!Modelo) return;
    for (CEntidade* e : Modelo->Geometria.Barras)
        e->Selecionado = !e->Selecionado;
    AtualizarTela();
}

// Gives the middle of the box around the end nodes, not their average: ends at X 0, 0, 0 and 10
// give 5, not 2.5. On false the three outputs are 0.
bool CGfx3D::CentroBarrasSelecionadas(double& x, double& y, double& z) const {
    x = y = z = 0;
    if (!Modelo) return false;
    std::optional<Caixa> caixa;
    for (CEntidade* e : Modelo->Geometria.Barras) {
        const auto* barra = static_cast<const CLinha*>(e);
        if (!barra->Selecionado) continue;
        for (const CPonto* no : {barra->NoInicial, barra->NoFinal}) {
            if (!no) continue;
            if (caixa)
                caixa->Incluir(no->X, no->Y, no->Z);
            else
                caixa = Caixa::De(no->X, no->Y, no->Z);
        }
    }
    if (!caixa) return false;
    x = (caixa->Min[0] + caixa->Max[0]) / 2;
    y = (caixa->Min[1] + caixa->Max[1]) / 2;
    z = (caixa->Min[2] + caixa->Max[2]) / 2;
    return true;
}

// Mode 1 takes the nodes whose Aux is exactly 1, so Aux must have been filled for this purpose
// beforehand; any other mode takes the selected nodes. As with the bars, the result is the middle
// of the box.
bool CGfx3D::CentroNosSelecionados(int modo, double& x, double& y, double& z) const {
    x = y = z = 0;
    if (!Modelo) return false;
    const std::optional<Caixa> caixa = CaixaDosNos(Modelo->Geometria.Nos, [modo](const CPonto& n) {
        return modo == 1 ? n.Aux == 1 : n.Selecionado;
    });
    if (!caixa) return false;
    x = (caixa->Min[0] + caixa->Max[0]) / 2;
    y = (caixa->Min[1] + caixa->Max[1]) / 2;
    z = (caixa->Min[2] + caixa->Max[2]) / 2;
    return true;
}

// Each axis is taken separately, so the three values may come from different nodes and need not be
// a point of the structure. Without nodes they are 0, which looks the same as a true maximum of 0.
void CGfx3D::MaximoCoordenadas(float& x, float& y, float& z) const {
    x = y = z = 0;
    if (!Modelo) return;
    if (const auto caixa = CaixaDosNos(Modelo->Geometria.Nos, [](const CPonto&) { return true; })) {
        x = float(caixa->Max[0]);
        y = float(caixa->Max[1]);
        z = float(caixa->Max[2]);
    }
}

// Takes in every node, hidden or not, and also gives 0, 0, 0 when there are none.
void CGfx3D::MinimoCoordenadas(float& x, float& y, float& z) const {
    x = y = z = 0;
    if (!Modelo) return;
    if (const auto caixa = CaixaDosNos(Modelo->Geometria.Nos, [](const CPonto&) { return true; })) {
        x = float(caixa->Min[0]);
        y = float(caixa->Min[1]);
        z = float(caixa->Min[2]);
    }
}
