// Loads in the drawing of the page "Ações": nodal forces as arrows ending at their node, nodal
// moments as curled arrows, distributed forces as rows of arrows along the bar and distributed
// torsion moments as a double arrow at mid-span, optionally with their values. Every size is a
// model length, so the loads grow and shrink with the zoom.
#include "C_Gfx3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "El_eixoslocais.h"
#include "FormatarValor.h"
#include "U_unidades.h"

namespace {

// Sizes in centimetres.
constexpr double SetaConcentradaCm = 60.0;
constexpr double SetaDistribuidaCm = 50.0;
constexpr double RaioMomentoCm = 30.0;
// One arrow of a distributed force for every this fraction of its arrow length along the bar.
constexpr double PassoSetas = 0.3;
// Components up to this are no load.
constexpr float ValorDesprezivel = 1.0e-5f;

float Centimetros(double cm) {
    return static_cast<float>(
        ConverterUnidadesCod(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, UnidadeComprimentoAtual, cm));
}

bool Definido(float v) {
    return v != ValorIndefinido && std::fabs(v) > ValorDesprezivel;
}

std::int32_t CorDoEixo(const CGfx3D::MedidasCargas& m, int eixo) {
    switch (eixo) {
    case EIXO_GLOBAL_X:
        return m.CorEixo[0];
    case EIXO_LOCAL_Y:
    case EIXO_GLOBAL_Y:
        return m.CorEixo[1];
    default:
        return m.CorEixo[2];
    }
}

// Pixels a primitive may touch around what it is given: lines leave out their end, figures
// round their corners, a text's glyphs may reach past its advance box.
constexpr int MargemFigura = 2;

// The box of the pixels a segment between two screen points may touch as the clipper draws it;
// empty when an end is not finite (nothing is drawn then).
plat::Retangulo CaixaSegmento(float x1, float y1, float x2, float y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return {};
    const auto preso = [](float v) {
        constexpr float limite = 1.0e7f; // far past any surface
        return std::clamp(v, -limite, limite);
    };
    return {static_cast<int>(std::floor(preso(std::min(x1, x2)))) - MargemFigura,
            static_cast<int>(std::floor(preso(std::min(y1, y2)))) - MargemFigura,
            static_cast<int>(std::ceil(preso(std::max(x1, x2)))) + MargemFigura + 1,
            static_cast<int>(std::ceil(preso(std::max(y1, y2)))) + MargemFigura + 1};
}

plat::Retangulo CaixaSeta(const CGfx3D::PixelsSeta& s) {
    const auto menor = [](int a, int b, int c, int d) { return std::min({a, b, c, d}); };
    const auto maior = [](int a, int b, int c, int d) { return std::max({a, b, c, d}); };
    return {menor(s.Inicio.X, s.Ponta.X, s.Lado1.X, s.Lado2.X) - MargemFigura,
            menor(s.Inicio.Y, s.Ponta.Y, s.Lado1.Y, s.Lado2.Y) - MargemFigura,
            maior(s.Inicio.X, s.Ponta.X, s.Lado1.X, s.Lado2.X) + MargemFigura + 1,
            maior(s.Inicio.Y, s.Ponta.Y, s.Lado1.Y, s.Lado2.Y) + MargemFigura + 1};
}

// The box of a text of advance w and height h whose reference corner is (x, y), left or right
// aligned at its top, turned about that corner by the orientation (tenths of a degree). The
// margin of a line height covers overhanging glyphs of any face.
plat::Retangulo CaixaTexto(int x, int y, int w, int h, bool direita, int orientacao) {
    const int m = std::max(h, 0) + MargemFigura;
    if (orientacao % 3600 != 0) {
        const int r = std::abs(w) + std::abs(h) + m;
        return {x - r, y - r, x + r + 1, y + r + 1};
    }
    const int x0 = direita ? x - w : x;
    return {x0 - m, y - m, x0 + w + m + 1, y + h + m + 1};
}

} // namespace

void CGfx3D::IncluirNaCaixaCarga(const plat::Retangulo& r) {
    if (caixaCarga_) *caixaCarga_ = plat::Uniao(*caixaCarga_, r);
}

void CGfx3D::DesenharSetaCarga(const PixelsSeta& s) {
    IncluirNaCaixaCarga(CaixaSeta(s));
    DesenharPixelsSeta(s);
}

void CGfx3D::DesenharSetaCarga(float x1, float y1, float x2, float y2) {
    if (!CanvasBuffer || !SetaVisivel(x1, y1, x2, y2)) return;
    DesenharSetaCarga(PixelsDaSeta(x1, y1, x2, y2));
}

void CGfx3D::RecortarLinhaCarga(float x1, float y1, float x2, float y2) {
    IncluirNaCaixaCarga(CaixaSegmento(x1, y1, x2, y2));
    RecortarLinha(x1, y1, x2, y2);
}

std::array<float, 2> CGfx3D::ProjetarPonto(float x, float y, float z) {
    Projetar(x, y, z);
    return {x, y};
}

void CGfx3D::DesenharSetaComValor(float x1, float y1, float x2, float y2, double valor, const MedidasCargas& m) {
    if (!CanvasBuffer) return;
    DesenharSetaCarga(x1, y1, x2, y2);
    // An arrow whose tail is off the drawing is not drawn, and neither is its value.
    if (!PontoNoRetangulo(x1, y1, 0, 0, m.Largura, m.Altura)) return;

    plat::Canvas& c = *CanvasBuffer;
    const std::string texto = FormatarValor(valor, m.Formato, m.Decimais);
    const int w = c.TextWidth(texto), h = c.TextHeight(texto);
    c.Brush.Style(plat::EstiloPincel::Clear);
    // The text lies on the side of the start away from the arrow.
    const int dx = PixelTela(x2 - x1), dy = PixelTela(y2 - y1);
    const int x = PixelTela(x1), y = PixelTela(y1);
    int tx, ty;
    if (dy >= 4) {
        ty = y - h;
        tx = dx < -3 ? x : dx > 2 ? x - w : x - w / 2;
    } else if (dy < -2) {
        ty = y;
        tx = dx < -3 ? x : dx > 2 ? x - w : x - w / 2;
    } else {
        ty = y - h / 2;
        if (dx < -3) {
            tx = x;
        } else if (dx > 2) {
            tx = x - w;
            ty = PixelTela(y2) - h / 2;
        } else {
            tx = x - w / 2;
        }
    }
    IncluirNaCaixaCarga(CaixaTexto(tx, ty, w, h, false, c.Font.Orientation));
    const unsigned alinhamento = c.SetTextAlign(plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);
    c.TextOut(tx, ty, texto);
    c.SetTextAlign(alinhamento);
    c.Brush.Style(plat::EstiloPincel::Solid);
}

void CGfx3D::DesenharMomento(const CPonto& no, int eixo, float valor, const MedidasCargas& m) {
    if (!CanvasBuffer) return;
    plat::Canvas& c = *CanvasBuffer;
    const float R = m.RaioMomento, D = R / 3;
    const float s = valor >= 0 ? 1.0f : -1.0f;
    c.Pen.Color = static_cast<plat::Cor>(m.CorEixo[eixo == EIXO_GLOBAL_X ? 0 : eixo == EIXO_GLOBAL_Y ? 1 : 2]);

    const float c45 = std::cos(std::numbers::pi_v<float> / 4), s45 = std::sin(std::numbers::pi_v<float> / 4);
    const float c30 = std::cos(std::numbers::pi_v<float> / 6), s30 = 0.5f;
    const float c60 = 0.5f, s60 = std::sin(std::numbers::pi_v<float> / 3);
    // A small arc from the node over (R/2, 0), then a half circle of radius R under the node.
    const float curva[11][2] = {{0, 0},
                                {(R - R * c45) / 2, R * s45 / 2},
                                {R / 2, R / 2},
                                {(R + R * c45) / 2, R * s45 / 2},
                                {R, 0},
                                {R * c30, -R * s30},
                                {R * c60, -R * s60},
                                {0, -R},
                                {-R * c60, -R * s60},
                                {-R * c30, -R * s30},
                                {-R, 0}};
    const float cabeca[3][2][2] = {{{-R - D / 2, 0}, {-R + D / 2, 0}},
                                   {{-R - D / 2, 0}, {-R, D}},
                                   {{-R + D / 2, 0}, {-R, D}}};
    // The plane of the curl is normal to the moment's axis.
    const auto tela = [&](float a, float b) {
        switch (eixo) {
        case EIXO_GLOBAL_X:
            return ProjetarPonto(no.X, no.Y - a, no.Z + s * b);
        case EIXO_GLOBAL_Y:
            return ProjetarPonto(no.X + a, no.Y, no.Z + s * b);
        default:
            return ProjetarPonto(no.X - a, no.Y + s * b, no.Z);
        }
    };
    for (int i = 0; i + 1 < 11; ++i) {
        const auto a = tela(curva[i][0], curva[i][1]), b = tela(curva[i + 1][0], curva[i + 1][1]);
        RecortarLinhaCarga(a[0], a[1], b[0], b[1]);
    }
    for (const auto& segmento : cabeca) {
        const auto a = tela(segmento[0][0], segmento[0][1]), b = tela(segmento[1][0], segmento[1][1]);
        RecortarLinhaCarga(a[0], a[1], b[0], b[1]);
    }

    if (!m.ValorCC || !m.Textos) return;
    const auto ponta = tela(-R, D);
    const std::string texto = FormatarValor(valor, m.Formato, m.Decimais);
    const bool aEsquerda = no.TelaX >= ponta[0];
    const std::string rotulo = aEsquerda ? " " + texto : texto + " ";
    if (caixaCarga_) {
        const plat::Tamanho t = c.TextExtent(rotulo);
        IncluirNaCaixaCarga(CaixaTexto(PixelTela(ponta[0]), PixelTela(ponta[1]), t.cx, t.cy, !aEsquerda, 0));
    }
    EscreverTextoRotacionado(c, ponta[0], ponta[1],
                             (aEsquerda ? plat::AlinhaTexto::Left : plat::AlinhaTexto::Right) | plat::AlinhaTexto::Top,
                             0, rotulo);
}

CGfx3D::MedidasCargas CGfx3D::MedirCargas() {
    MedidasCargas m;
    m.Estado = Modelo ? Modelo->Carregamentos.GetEstadoAtual() : 0;
    m.SetaDistribuida = Centimetros(SetaDistribuidaCm);
    m.RaioMomento = Centimetros(RaioMomentoCm);
    m.Tolerancia = Centimetros(0.01); // 0.1 mm
    m.Largura = static_cast<float>(JanelaDireita - JanelaEsquerda);
    m.Altura = static_cast<float>(JanelaBase - JanelaTopo);
    // Screen vectors of a nodal arrow's length along the negative global axes.
    const float A = Centimetros(SetaConcentradaCm);
    const auto origem = ProjetarPonto(0, 0, 0);
    const float pontos[3][3] = {{-A, 0, 0}, {0, -A, 0}, {0, 0, -A}};
    for (int k = 0; k < 3; ++k) {
        const auto p = ProjetarPonto(pontos[k][0], pontos[k][1], pontos[k][2]);
        m.Eixos[k] = {p[0] - origem[0], p[1] - origem[1]};
    }
    m.CorConcentrada = clConcentrada;
    m.CorEixo = {clEixoX, clEixoY, clEixoZ};
    if (Exibir) {
        m.ValorCD = Exibir->ValorCD != 0;
        m.ValorCC = Exibir->ValorCC != 0;
        m.Textos = Exibir->DesenharTextos != 0;
    }
    m.Decimais = DecimaisValores();
    m.Formato = FormatoValores();
    if (CanvasBuffer) {
        m.Fonte = CanvasBuffer->Font;
        m.ModoCaneta = CanvasBuffer->Pen.Mode;
    }
    return m;
}

namespace {

// The canvas state every load starts from: what the record gives, and what each load sets for
// itself (its pen's colour and style, its font's colour) at a fixed start.
void IniciarCanvasCarga(plat::Canvas& c, const CGfx3D::MedidasCargas& m) {
    c.Font = m.Fonte;
    c.Pen.Mode = m.ModoCaneta;
    c.Brush.Style(plat::EstiloPincel::Clear);
    c.Pen.Width = 1;
}

// Points the view's load box at a local box for one load's drawing, and back at nothing after.
class MedirCaixa {
public:
    MedirCaixa(plat::Retangulo*& alvo, plat::Retangulo& caixa) : alvo_(alvo) { alvo_ = &caixa; }
    ~MedirCaixa() { alvo_ = nullptr; }
    MedirCaixa(const MedirCaixa&) = delete;
    MedirCaixa& operator=(const MedirCaixa&) = delete;

private:
    plat::Retangulo*& alvo_;
};

} // namespace

plat::Retangulo CGfx3D::DesenharCargaConcentrada(const CCConcentrada& carga, const MedidasCargas& m) {
    const CPonto* no = carga.No;
    // Only nodes on screen and on a drawn bar, as the bars left them.
    if (!CanvasBuffer || !no || no->RegiaoTela != 0 || no->Aux == 0 || carga.Estado != m.Estado)
        return {};
    plat::Canvas& c = *CanvasBuffer;
    plat::Retangulo caixa;
    const MedirCaixa medir(caixaCarga_, caixa);
    // Every load starts from the same canvas state, whatever the loads before it left.
    IniciarCanvasCarga(c, m);
    c.Font.Color = static_cast<plat::Cor>(m.CorConcentrada);
    c.Pen.Color = static_cast<plat::Cor>(m.CorConcentrada);
    c.Pen.Style = carga.Selecionado ? plat::EstiloCaneta::Dot : plat::EstiloCaneta::Solid;
    const float nx = no->TelaX, ny = no->TelaY;
    for (int k = 0; k < 3; ++k) {
        const float f = carga.F[k];
        if (!Definido(f)) continue;
        const float sx = f > 0 ? nx + m.Eixos[k][0] : nx - m.Eixos[k][0];
        const float sy = f > 0 ? ny + m.Eixos[k][1] : ny - m.Eixos[k][1];
        if (m.ValorCC)
            DesenharSetaComValor(sx, sy, nx, ny, std::fabs(f), m);
        else
            DesenharSetaCarga(sx, sy, nx, ny);
    }
    for (int k = 0; k < 3; ++k)
        if (Definido(carga.M[k])) DesenharMomento(*no, EIXO_GLOBAL_X + k, carga.M[k], m);
    return caixa;
}

void CGfx3D::DesenharCargasConcentradas() {
    if (!DesenhoAtivo || !CanvasBuffer || !Modelo || !Exibir) return;
    plat::Canvas& c = *CanvasBuffer;
    const CListaCConcentradas& cargas = Modelo->Carregamentos.Concentradas;
    const MedidasCargas m = MedirCargas();
    for (int i = 0; i < cargas.Count(); ++i)
        DesenharCargaConcentrada(*cargas.Carga(i), m);
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Brush.Style(plat::EstiloPincel::Solid);
}

namespace {

// The arrow vector of a distributed force's direction, of length L; false for a direction the
// load editor does not offer.
bool VetorDaCarga(const CCDistribuida& carga, float L, const float d[3], double tolerancia, float vetor[3]) {
    std::fill_n(vetor, 3, 0.0f);
    switch (carga.Eixo) {
    case EIXO_LOCAL_Y:
    case EIXO_LOCAL_Z: {
        float ex[3], ey[3], ez[3];
        VetoresEixosSemRotacao(L, d[0], d[1], d[2], ex, ey, ez, tolerancia);
        std::copy_n(carga.Eixo == EIXO_LOCAL_Y ? ey : ez, 3, vetor);
        return true;
    }
    case EIXO_GLOBAL_X:
        vetor[0] = std::fabs(L);
        return true;
    case EIXO_GLOBAL_Y:
        vetor[1] = std::fabs(L);
        return true;
    case EIXO_GLOBAL_Z:
    case EIXO_GRAVIDADE:
        vetor[2] = std::fabs(L);
        return true;
    default:
        return false;
    }
}

// Projected shapes on a sloping bar: blocks of five arrows share one coordinate along the
// load's global axis. That axis, or -1 for arrows spread along the bar.
int EixoBloco(const CCDistribuida& carga, const CPonto& p1, const CPonto& p2) {
    if ((carga.Forma != 2 && carga.Forma != 5) || p1.Z == p2.Z) return -1;
    switch (carga.Eixo) {
    case EIXO_GLOBAL_Z:
    case EIXO_GRAVIDADE:
        return 2;
    case EIXO_GLOBAL_Y:
        return 1;
    case EIXO_GLOBAL_X:
        return 0;
    default:
        return -1;
    }
}

// The value written at arrow k of n when values are shown: a uniform load at its middle
// arrow, a varying one at its first and last; none elsewhere.
std::optional<double> ValorDaSeta(const CCDistribuida& carga, bool variavel, int k, int n) {
    if (!variavel) return k == n / 2 ? std::optional<double>(std::fabs(carga.Qi)) : std::nullopt;
    if (k == n - 1) return carga.Qf;
    if (k == 0) return carga.Qi;
    return std::nullopt;
}

} // namespace

void CGfx3D::DesenharTorcaoDistribuida(const CCDistribuida& carga, const MedidasCargas& m) {
    // A double arrow along the bar from its midpoint.
    const CPonto& p1 = *carga.Barra->NoInicial;
    const CPonto& p2 = *carga.Barra->NoFinal;
    const float d[3] = {p2.X - p1.X, p2.Y - p1.Y, p2.Z - p1.Z};
    const float L = m.SetaDistribuida;
    const float meio[3] = {(p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2, (p1.Z + p2.Z) / 2};
    const float sinal = carga.Qi < 0 ? -1.0f : 1.0f;
    float ex[3], ey[3], ez[3], fx[3];
    VetoresEixosSemRotacao(sinal * 1.7f * L, d[0], d[1], d[2], ex, ey, ez, m.Tolerancia);
    VetoresEixosSemRotacao(sinal * 1.9f * L, d[0], d[1], d[2], fx, ey, ez, m.Tolerancia);
    const auto base = ProjetarPonto(meio[0], meio[1], meio[2]);
    const auto curta = ProjetarPonto(meio[0] + ex[0], meio[1] + ex[1], meio[2] + ex[2]);
    const auto longa = ProjetarPonto(meio[0] + fx[0], meio[1] + fx[1], meio[2] + fx[2]);
    plat::Canvas& c = *CanvasBuffer;
    c.Pen.Color = static_cast<plat::Cor>(m.CorEixo[0]);
    c.Font.Color = c.Pen.Color;
    DesenharSetaCarga(base[0], base[1], curta[0], curta[1]);
    if (m.ValorCD)
        DesenharSetaComValor(base[0], base[1], longa[0], longa[1], std::fabs(carga.Qi), m);
    else
        DesenharSetaCarga(base[0], base[1], longa[0], longa[1]);
}

bool CGfx3D::FaixaCargaNaTela(const CPonto& p1, const CPonto& p2, const float vetor[3], int eixoBloco,
                              float passoBloco, const MedidasCargas& m) {
    // The screen box of every arrow lies in the parallelogram of the bar and the bar moved by
    // the arrow vector (a block shape moves its arrows by up to six steps along its axis).
    const auto s1 = ProjetarPonto(p1.X, p1.Y, p1.Z), s2 = ProjetarPonto(p2.X, p2.Y, p2.Z);
    const auto sv = ProjetarPonto(p1.X + vetor[0], p1.Y + vetor[1], p1.Z + vetor[2]);
    const float vx = sv[0] - s1[0], vy = sv[1] - s1[1];
    float folga = 2; // pixels, over the rounding of the points projected one by one
    if (eixoBloco >= 0) {
        float a[3] = {p1.X, p1.Y, p1.Z};
        a[eixoBloco] += 6 * passoBloco;
        const auto sa = ProjetarPonto(a[0], a[1], a[2]);
        folga += std::fabs(sa[0] - s1[0]) + std::fabs(sa[1] - s1[1]);
    }
    const float xMin = std::min({s1[0], s2[0], s1[0] + vx, s2[0] + vx}) - folga;
    const float xMax = std::max({s1[0], s2[0], s1[0] + vx, s2[0] + vx}) + folga;
    const float yMin = std::min({s1[1], s2[1], s1[1] + vy, s2[1] + vy}) - folga;
    const float yMax = std::max({s1[1], s2[1], s1[1] + vy, s2[1] + vy}) + folga;
    return xMax >= 0 && yMax >= 0 && xMin <= m.Largura && yMin <= m.Altura;
}

plat::Retangulo CGfx3D::DesenharCargaDistribuida(const CCDistribuida& carga, const MedidasCargas& m) {
    const CLinha* barra = carga.Barra;
    if (!CanvasBuffer || carga.Estado != m.Estado || !barra || !barra->NoInicial || !barra->NoFinal ||
        !CListaLinhas::BarraVisivel(*barra))
        return {};
    plat::Canvas& c = *CanvasBuffer;
    plat::Retangulo caixa;
    const MedirCaixa medir(caixaCarga_, caixa);
    // Every load starts from the same canvas state, whatever the loads before it left.
    IniciarCanvasCarga(c, m);
    c.Pen.Style = carga.Selecionado ? plat::EstiloCaneta::Dot : plat::EstiloCaneta::Solid;
    if (!carga.DeForca) {
        DesenharTorcaoDistribuida(carga, m);
        return caixa;
    }

    const float L = m.SetaDistribuida;
    const CPonto& p1 = *barra->NoInicial;
    const CPonto& p2 = *barra->NoFinal;
    const float d[3] = {p2.X - p1.X, p2.Y - p1.Y, p2.Z - p1.Z};
    float vetor[3];
    if (!VetorDaCarga(carga, L, d, m.Tolerancia, vetor)) return caixa;

    const double comprimento = std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
    const double setas = std::fabs(std::floor(comprimento / (PassoSetas * L)));
    // A bar too short takes none; a length no structure has would take millions.
    if (!(setas >= 1) || setas > 1.0e6) return caixa;
    const int n = static_cast<int>(setas);
    const float e[3] = {d[0] / n, d[1] / n, d[2] / n};
    const int eixoBloco = EixoBloco(carga, p1, p2);
    // A load whose box misses the drawing draws no arrow tail on it, so nothing.
    if (!FaixaCargaNaTela(p1, p2, vetor, eixoBloco, eixoBloco >= 0 ? e[eixoBloco] : 0.0f, m)) return caixa;

    const bool variavel = carga.Forma >= 4 && carga.Forma <= 6;
    const bool crescente = variavel && std::fabs(carga.Qf) > std::fabs(carga.Qi);
    float f = variavel && crescente ? 0.3f : 1.0f;
    const float passoF = variavel ? (crescente ? 0.7f : -0.7f) / n : 0.0f;
    const float inicio[3] = {p1.X, p1.Y, p1.Z};
    const float fim[3] = {p2.X, p2.Y, p2.Z};
    c.Pen.Color = static_cast<plat::Cor>(CorDoEixo(m, carga.Eixo));
    c.Font.Color = c.Pen.Color;
    PixelsSeta anterior{}; // the pixels of the last arrow drawn, if any
    bool haAnterior = false;
    for (int k = 0; k < n; ++k) {
        const std::optional<double> valor = m.ValorCD ? ValorDaSeta(carga, variavel, k, n) : std::nullopt;
        float b[3], t[3];
        for (int j = 0; j < 3; ++j) {
            b[j] = inicio[j] + (k + 0.5f) * e[j];
            t[j] = b[j] + f * vetor[j];
        }
        if (eixoBloco >= 0) {
            const int j = eixoBloco;
            b[j] = inicio[j] + (5 * (k / 5) + 0.5f) * e[j];
            t[j] = b[j] + f * std::fabs(L);
            if (fim[j] > inicio[j]) {
                b[j] += 5 * e[j];
                t[j] += 5 * e[j];
            }
        }
        auto sb = ProjetarPonto(b[0], b[1], b[2]);
        auto st = ProjetarPonto(t[0], t[1], t[2]);
        f += passoF;
        // The arrow always points along the load.
        if (carga.Qi < 0) std::swap(sb, st);
        if (valor) {
            DesenharSetaComValor(sb[0], sb[1], st[0], st[1], *valor, m);
            haAnterior = false; // it leaves the brush solid: the heads after it are filled
            continue;
        }
        // Zoomed out, neighbouring arrows fall on the same pixels: one of them is enough.
        if (!SetaVisivel(sb[0], sb[1], st[0], st[1])) continue;
        const PixelsSeta pixels = PixelsDaSeta(sb[0], sb[1], st[0], st[1]);
        if (haAnterior && pixels == anterior) continue;
        anterior = pixels;
        haAnterior = true;
        DesenharSetaCarga(pixels);
    }
    return caixa;
}

void CGfx3D::DesenharCargasDistribuidas() {
    if (!DesenhoAtivo || !CanvasBuffer || !Modelo || !Exibir) return;
    plat::Canvas& c = *CanvasBuffer;
    const CListaCDistribuidas& cargas = Modelo->Carregamentos.Distribuidas;
    const MedidasCargas m = MedirCargas();
    for (int i = 0; i < cargas.Count(); ++i)
        DesenharCargaDistribuida(*cargas.Carga(i), m);
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Brush.Style(plat::EstiloPincel::Solid);
}
