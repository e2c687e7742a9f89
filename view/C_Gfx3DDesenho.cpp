// Drawing pipeline: the refresh entry points, the composition of a page's scene in the back
// buffer, the usage legend, the copy to the screen, the rubber bands and the snap marker drawn
// in exclusive-or modes on the screen image, and the line clipper the scene routines share.
#include "C_Gfx3D.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "C_CamadaCargas.h"
#include "CaixaDesenho.h"
#include "FormatarValor.h"
#include "U_unidades.h"

namespace {

constexpr std::uint8_t ElasticoPolilinha = 1;
constexpr std::uint8_t ElasticoRetangulo = 2;
constexpr std::uint8_t ElasticoPan = 3;
constexpr std::uint8_t ElasticoLinhaModelo = 4;
constexpr std::uint8_t ElasticoOrbita = 6;
constexpr std::uint8_t ElasticoLinhaOrtogonal = 7;

// Every side at once: a point that cannot be placed is outside whatever the viewport.
constexpr std::uint8_t RegiaoIndefinida =
    CGfx3D::RegiaoAbaixo | CGfx3D::RegiaoAcima | CGfx3D::RegiaoDireita | CGfx3D::RegiaoEsquerda;

plat::Cor Cor(std::int32_t c) {
    return static_cast<plat::Cor>(c);
}

} // namespace

// The main window's colour follows the background, so the parts of the window the picture
// does not cover match it.
void CGfx3D::PintarJanelaFundo() {
    const plat::Cor fundo = Cor(clFundo);
    if (auto* caixa = dynamic_cast<plat::CaixaDesenho*>(Janela)) caixa->DefinirCorFundo(fundo);
    if (JanelaPrincipal) JanelaPrincipal->DefinirCorFundo(clFundo);
}

namespace {

// The counters of the start page: bars, nodes and the current units.
void DesenharTextosInicio(CGfx3D& v) {
    plat::Canvas& c = *v.CanvasBuffer;
    c.Brush.Style(plat::EstiloPincel::Clear);
    c.Font.Color = Cor(v.clBarraTxt);
    const CGeometria& g = v.Modelo->Geometria;
    c.TextOut(10, 10, "Número de barras: " + std::to_string(g.Barras.Count()));
    c.TextOut(10, 30, "Número de nós: " + std::to_string(g.Nos.Count()));
    c.TextOut(10, 50,
              "Unidades: " + UnidadeParaTexto(UnidadeComprimentoAtual) + ", " +
                  UnidadeParaTexto(UnidadeForcaAtual));
    c.Brush.Style(plat::EstiloPincel::Solid);
}

// One level of the clipper, past its depth test; the maximum depth is fixed by the first
// call. The pieces of the next level are not made when they would fail that test.
void Recortar(CGfx3D& v, float x1, float y1, float x2, float y2, std::uint8_t regioes[2], int profundidade,
              int profundidadeMaxima) {
    if (regioes[0] == CGfx3D::RegiaoNaoCalculada) regioes[0] = v.RegiaoDoPonto(x1, y1);
    if (regioes[1] == CGfx3D::RegiaoNaoCalculada) regioes[1] = v.RegiaoDoPonto(x2, y2);
    if (regioes[0] == 0 && regioes[1] == 0) {
        // Both ends inside: finite and within the viewport, so truncation is safe.
        if (!v.CanvasBuffer) return;
        v.CanvasBuffer->MoveTo(static_cast<int>(x1), static_cast<int>(y1));
        v.CanvasBuffer->LineTo(static_cast<int>(x2), static_cast<int>(y2));
        return;
    }
    if (regioes[0] & regioes[1]) return;                // wholly on one outer side
    if (profundidade + 1 >= profundidadeMaxima) return; // a straddling piece at the limit stays undrawn
    // Halves added, not the sum halved: the sum of two huge coordinates may overflow.
    const float mx = x1 * 0.5f + x2 * 0.5f, my = y1 * 0.5f + y2 * 0.5f;
    std::uint8_t primeira[2] = {regioes[0], CGfx3D::RegiaoNaoCalculada};
    std::uint8_t segunda[2] = {CGfx3D::RegiaoNaoCalculada, regioes[1]};
    Recortar(v, x1, y1, mx, my, primeira, profundidade + 1, profundidadeMaxima);
    segunda[0] = primeira[1]; // the midpoint's code, already known
    Recortar(v, mx, my, x2, y2, segunda, profundidade + 1, profundidadeMaxima);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Refresh entry points

void CGfx3D::AtualizarTela() {
    if (!DesenhoAtivo || !CanvasTela) return;
    if (telaAdiada_ > 0) {
        telaPedida_ = true;
        return;
    }
    try {
        PintarJanelaFundo();
        ProjetarModelo();
        Redesenhar();
    } catch (...) {
        // A failed refresh leaves the last picture on the screen; the next one starts afresh.
    }
}

void CGfx3D::Redesenhar() {
    if (!DesenhoAtivo || !CanvasBuffer || !Exibir) return;
    if (CanvasTela) {
        CanvasTela->Font.Name = Exibir->Fonte.Name;
        CanvasTela->Font.Size = Exibir->Fonte.Size;
    }
    CanvasBuffer->Font = Exibir->Fonte;
    CanvasBuffer->Brush.Color(Cor(clFundo));
    CanvasBuffer->FillRect({0, 0, JanelaDireita - JanelaEsquerda, JanelaBase - JanelaTopo});
    DesenharCena();
    ExibirBuffer();
}

void CGfx3D::RedesenharAposPressionar() {
    if (Comando.Estado == ecSelecionar && ModoSelecao == 0 && Comando.Passo == 1)
        ExibirBuffer();
    else
        Redesenhar();
}

void CGfx3D::DesenharCena() {
    if (!DesenhoAtivo || !CanvasBuffer || !Modelo || !Exibir) return;
    plat::Canvas& c = *CanvasBuffer;
    CGeometria& g = Modelo->Geometria;

    DesenharEixosGlobais();
    DesenharEixosAlinhamento();

    // Scene marks: the bars mark the nodes they reach; the nodes, the zoom to extents and
    // the pickers then read them.
    for (CEntidade* e : g.Nos) {
        e->Visivel = false;
        e->Aux = 0;
    }

    // The composite-beam list shows the beams with a bar on a visible layer (and those without
    // bars, to be seen and removed): their flags are set here, before the list is rebuilt.
    if (Pagina == PaginaDimensionamento) {
        Modelo->Travamentos.MarcarVigasMistas();
        if (OnMensagemGfx) OnMensagemGfx("ATUALIZAR_LISTA_VM", "-1");
    }
    if (Pagina == PaginaDimensionamento) {
        DestacarCombinada();
        DestacarGrupo();
        DestacarVigaMista();
    }

    c.Pen.Color = Cor(clBarra);
    // A large model's bars and nodes lie all over the heap and drawing one is quicker than
    // fetching it: the bars a few places ahead, and their nodes, are asked for in advance.
    const std::vector<CEntidade*>& barras = g.Barras.Itens();
    // What a bar's drawing reads of a bar or a node lies in its first 192 bytes.
    const auto pedir = [](const void* p) {
        const char* c = static_cast<const char*>(p);
        for (int k = 0; k < 192; k += 64)
            __builtin_prefetch(c + k);
        __builtin_prefetch(c + 191);
    };
    for (int i = 0; i < g.Barras.Count(); ++i) {
        const std::size_t adiante = static_cast<std::size_t>(i) + 16, perto = static_cast<std::size_t>(i) + 8;
        if (adiante < barras.size()) pedir(barras[adiante]);
        if (perto < barras.size()) {
            const auto* b = static_cast<const CLinha*>(barras[perto]);
            if (b && b->NoInicial) pedir(b->NoInicial);
            if (b && b->NoFinal) pedir(b->NoFinal);
        }
        DesenharBarra(i, i);
    }
    DesenharNos();

    // Each page adds its own layer over the bars and nodes.
    switch (Pagina) {
    case PaginaInicio:
        if (!Imprimindo) DesenharTextosInicio(*this);
        break;
    case PaginaAcoes:
        DesenharCamadaCargas();
        break;
    case PaginaDimensionamento:
        if (Exibir->DimCor && !Imprimindo) DesenharLegendaUtilizacao();
        break;
    case PaginaLigacoes:
        DesenharLigacoes();
        if (Exibir->CorLig && !Imprimindo) DesenharLegendaUtilizacao();
        break;
    case PaginaResultados: {
        // The tab of the results panel: 0 the diagrams, 1 a column's values. Without a main
        // window (batch runs, tests) the diagrams are drawn.
        const int aba = OnMensagemGfx ? OnMensagemGfx("PEGAR_pc_Result_esq_INDEX", " ") : 0;
        if (aba == 0)
            DesenharDiagramas();
        else if (aba == 1)
            DesenharValoresPilar();
        break;
    }
    default:
        break;
    }

    if (Exibir->ModoElastico == ElasticoOrbita) DesenharMarcadoresOrbita();
}

void CGfx3D::DesenharCamadaCargas() {
    if (!DesenhoAtivo || !CanvasBuffer || !Modelo || !Exibir) return;
    plat::Canvas& c = *CanvasBuffer;
    const plat::Cor caneta = c.Pen.Color, tinta = c.Font.Color;
    // Only the back buffer keeps its pixels from one drawing to the next.
    if (CacheCargas && Buffer && CanvasBuffer == Buffer.get() && !Imprimindo) {
        if (!camadaCargas_) camadaCargas_ = std::make_shared<CCamadaCargas>();
        camadaCargas_->Desenhar(*this);
    } else {
        DesenharCargasDistribuidas();
        DesenharCargasConcentradas();
    }
    // The layer leaves the pen and font colours as it found them, whichever loads it drew.
    c.Pen.Color = caneta;
    c.Font.Color = tinta;
    if (AposCamadaCargasMantida && camadaCargas_ && CacheCargas && Buffer && CanvasBuffer == Buffer.get() &&
        !Imprimindo)
        AposCamadaCargasMantida();
}

void CGfx3D::DesenharLegendaUtilizacao() {
    if (!CanvasBuffer || !Exibir) return;
    plat::Canvas& c = *CanvasBuffer;
    plat::Cor cores[101];
    for (int p = 0; p <= 100; ++p)
        cores[p] = Cor(CorPorPercentual(p));

    const int altura = JanelaBase - JanelaTopo;
    if (altura <= 0) return;
    const int passo = altura / 200;
    for (int i = 0; i < altura; ++i) {
        c.Pen.Color = cores[i * 100 / altura];
        c.MoveTo(0, i);
        c.LineTo(16, i);
    }

    // A label in the middle of each run of rows whose percentage is a multiple of 10.
    int contador = 0;
    for (int i = 0; i < altura; ++i) {
        const int n = i * 100 / altura;
        if (n % 10 != 0) {
            contador = 0;
            continue;
        }
        if (contador == passo) {
            const plat::Cor cor = cores[n];
            const int luminancia = static_cast<int>(plat::VermelhoDe(cor) * 0.3 + plat::VerdeDe(cor) * 0.59 +
                                                    plat::AzulDe(cor) * 0.11);
            const plat::Cor tinta = luminancia <= 128 ? plat::clWhite : plat::clBlack;
            c.Pen.Color = tinta;
            c.Font.Color = tinta;
            c.MoveTo(0, i);
            c.LineTo(2, i);
            c.Brush.Style(plat::EstiloPincel::Clear);
            TextoRotacionado(c, 3.0f, static_cast<float>(i),
                             plat::AlinhaTexto::Center | plat::AlinhaTexto::Top, Exibir->Fonte.Size,
                             static_cast<float>(std::numbers::pi / 2), FormatarValor(n * 0.01));
            c.Brush.Style(plat::EstiloPincel::Solid);
        }
        ++contador;
    }
}

void CGfx3D::ExibirBuffer() {
    if (!DesenhoAtivo) return;
    CopiarBuffer();
    DesenharElastico(UltimoMouse.X, UltimoMouse.Y);
}

void CGfx3D::CopiarBuffer() {
    if (!DesenhoAtivo || !CanvasTela || !Buffer) return;
    const plat::Retangulo fonte{0, 0, std::abs(JanelaEsquerda - JanelaDireita),
                                std::abs(JanelaTopo - JanelaBase)};
    CanvasTela->CopyRect({JanelaEsquerda, JanelaTopo, JanelaDireita + 1, JanelaBase + 1}, *Buffer, fonte);
}

// ---------------------------------------------------------------------------------------------
// Rubber bands and the snap marker

void CGfx3D::DefinirElastico(std::uint8_t modo, int x, int y) {
    Exibir->ElasticoDesenhado = 0;
    Exibir->ModoElastico = modo;
    Exibir->AncoraX = x;
    Exibir->AncoraY = y;
}

void CGfx3D::DefinirElastico3D(std::uint8_t modo, float x, float y, float z) {
    Exibir->ElasticoDesenhado = 0;
    Exibir->ModoElastico = modo;
    Exibir->ElasticoModeloX = x;
    Exibir->ElasticoModeloY = y;
    Exibir->ElasticoModeloZ = z;
}

void CGfx3D::DesenharElastico(int x, int y) {
    if (!DesenhoAtivo || !CanvasTela || !Exibir) return;
    plat::Canvas& c = *CanvasTela;
    CExibir& e = *Exibir;
    const plat::Caneta caneta = c.Pen;
    c.Pen.Color = plat::clRed;
    c.Pen.Mode = plat::ModoCaneta::NotXor;
    c.Pen.Style = plat::EstiloCaneta::Dot;
    c.Pen.Width = 1;

    // The anchor of the model-point modes on the screen.
    auto ancoraProjetada = [&](float& ax, float& ay) {
        float z = e.ElasticoModeloZ;
        ax = e.ElasticoModeloX;
        ay = e.ElasticoModeloY;
        Projetar(ax, ay, z);
        ax += static_cast<float>(JanelaEsquerda);
        ay += static_cast<float>(JanelaTopo);
        return std::isfinite(ax) && std::isfinite(ay);
    };

    switch (e.ModoElastico) {
    case ElasticoPolilinha: {
        e.AtualX = x;
        e.AtualY = y;
        const int n = std::clamp(NumVertices, 0, static_cast<int>(std::size(VerticesSelecao)));
        if ((ModoSelecao == 1 || ModoSelecao == 2) && n != 0) {
            for (int i = 0; i + 1 < n; ++i) {
                c.MoveTo(VerticesSelecao[i].X, VerticesSelecao[i].Y);
                c.LineTo(VerticesSelecao[i + 1].X, VerticesSelecao[i + 1].Y);
            }
        }
        c.MoveTo(e.AncoraX, e.AncoraY);
        c.LineTo(x, y);
        break;
    }
    case ElasticoRetangulo:
        c.Brush.Style(plat::EstiloPincel::Clear);
        // Dotted while crossing back over the anchor (crossing selection), solid for a window.
        c.Pen.Style = x < e.AncoraX ? plat::EstiloCaneta::Dot : plat::EstiloCaneta::Solid;
        e.AtualX = x;
        e.AtualY = y;
        c.Rectangle(e.AncoraX, e.AncoraY, x, y);
        e.ElasticoDesenhado = 1;
        break;
    case ElasticoPan:
        e.AtualX = x;
        e.AtualY = y;
        break;
    case ElasticoLinhaModelo: {
        float ax, ay;
        const bool visivel = ancoraProjetada(ax, ay);
        e.ElasticoFimX = static_cast<float>(x);
        e.ElasticoFimY = static_cast<float>(y);
        e.AtualX = x;
        e.AtualY = y;
        if (visivel) {
            c.MoveTo(PixelTela(ax), PixelTela(ay));
            c.LineTo(x, y);
        }
        e.ElasticoDesenhado = 1;
        break;
    }
    case ElasticoLinhaOrtogonal: {
        float ax, ay;
        const bool visivel = ancoraProjetada(ax, ay);
        float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (std::fabs(fy - ay) <= std::fabs(fx - ax))
            fy = ay;
        else
            fx = ax;
        e.ElasticoFimX = fx;
        e.ElasticoFimY = fy;
        e.AtualX = PixelTela(fx);
        e.AtualY = PixelTela(fy);
        if (visivel) {
            c.MoveTo(PixelTela(ax), PixelTela(ay));
            c.LineTo(PixelTela(fx), PixelTela(fy));
        }
        e.ElasticoDesenhado = 1;
        break;
    }
    default:
        break;
    }

    // A node deleted since the mouse found it is not drawn (nor read).
    if (NoCursor && Modelo && Modelo->Geometria.Nos.IndexOf(NoCursor) < 0) NoCursor = nullptr;
    if (NoCursor) {
        c.Pen.Width = 2;
        c.Pen.Mode = plat::ModoCaneta::Xor;
        c.Pen.Color = plat::clSilver;
        c.Brush.Style(plat::EstiloPincel::Clear);
        const double nx = NoCursor->TelaX, ny = NoCursor->TelaY;
        if (std::isfinite(nx) && std::isfinite(ny))
            c.Ellipse(PixelTela(nx - 5), PixelTela(ny - 5), PixelTela(nx + 6), PixelTela(ny + 6));
    }
    c.Pen = caneta;
}

// ---------------------------------------------------------------------------------------------
// Line clipper

std::uint8_t CGfx3D::RegiaoDoPonto(float x, float y) const {
    if (std::isnan(x) || std::isnan(y)) return RegiaoIndefinida;
    std::uint8_t r = 0;
    if (y > static_cast<float>(JanelaBase)) r |= RegiaoAbaixo;
    if (y < static_cast<float>(JanelaTopo)) r |= RegiaoAcima;
    if (x > static_cast<float>(JanelaDireita)) r |= RegiaoDireita;
    if (x < static_cast<float>(JanelaEsquerda)) r |= RegiaoEsquerda;
    return r;
}

void CGfx3D::RecortarLinha(float x1, float y1, float x2, float y2, std::uint8_t regioes[2], int profundidade,
                           int profundidadeMaxima) {
    if (profundidadeMaxima == -1) {
        if (regioes[0] == RegiaoNaoCalculada) regioes[0] = RegiaoDoPonto(x1, y1);
        if (regioes[1] == RegiaoNaoCalculada) regioes[1] = RegiaoDoPonto(x2, y2);
        // A point at infinity or undefined cannot be placed: nothing of its segment shows.
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
        // About one more level for each time the segment is twice the viewport's width, so
        // that the pieces at the limit are a few pixels long; held under the limit even for
        // an empty or inverted viewport, on which the halving would never end.
        const double largura = static_cast<double>(JanelaDireita) - JanelaEsquerda;
        double comprimento = std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
        profundidadeMaxima = std::clamp(ProfundidadeRecorte, 0, LimiteProfundidadeRecorte);
        while (largura < comprimento && profundidadeMaxima < LimiteProfundidadeRecorte) {
            ++profundidadeMaxima;
            comprimento /= 2;
        }
        // The first call itself is not held by the depth.
        Recortar(*this, x1, y1, x2, y2, regioes, profundidade, profundidadeMaxima);
        return;
    }
    profundidadeMaxima = std::min(profundidadeMaxima, LimiteProfundidadeRecorte);
    if (profundidade >= profundidadeMaxima) return;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        if (regioes[0] == RegiaoNaoCalculada) regioes[0] = RegiaoDoPonto(x1, y1);
        if (regioes[1] == RegiaoNaoCalculada) regioes[1] = RegiaoDoPonto(x2, y2);
        return;
    }
    Recortar(*this, x1, y1, x2, y2, regioes, profundidade, profundidadeMaxima);
}

void CGfx3D::RecortarLinha(float x1, float y1, float x2, float y2) {
    std::uint8_t regioes[2] = {RegiaoNaoCalculada, RegiaoNaoCalculada};
    RecortarLinha(x1, y1, x2, y2, regioes);
}
