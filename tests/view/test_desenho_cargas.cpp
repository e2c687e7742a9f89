// Loads in the drawing of the page "Ações": the arrows of nodal forces and of distributed
// forces of each shape and direction, the moment symbols, the values, and what is not drawn
// (other states, hidden bars, nodes off screen or on no drawn bar, negligible components).
// Checked on the primitives of a recording canvas in an elevation (XZ) with one pixel per
// centimetre, and on the rendered picture of the sample project.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

#include "CanvasGravador.h"
#include "CanvasImagem.h"
#include "FormatarValor.h"
#include "Gfx3DTeste.h"
#include "U_unidades.h"

namespace {

using plat::TipoPrimitiva;

constexpr std::int32_t CorBarra = 0x808080, CorConcentrada = 0x008000, CorX = 0x0000F0, CorY = 0x00F000,
                       CorZ = 0xF00000;

struct Seta {
    plat::Ponto Inicio, Ponta;
};

// Elevation XZ of 400 x 300 pixels, origin at (200, 150): model x to the right, z upwards,
// one pixel per model centimetre. Bar 0 runs from x = -50 to 50 at z = 0.
class DesenhoCargas : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        AplicacaoDeTeste();
        UnidadeComprimentoAtual = UNID_CM;
        v = std::make_unique<CGfx3D>(0, 0, -100, nullptr);
        v->DesenhoAtivo = 1;
        v->Redimensionar(0, 400, 0, 300);
        v->CentralizarOrigem();
        v->MatrizVista.DefinirVista(CGfx3D::EscalaDaMatriz(-100.0f), -std::numbers::pi_v<float> / 2, 0, 0);
        v->Pagina = 2;
        v->clBarra = CorBarra, v->clConcentrada = CorConcentrada;
        v->clEixoX = CorX, v->clEixoY = CorY, v->clEixoZ = CorZ;
        v->Exibir->ValorCC = 0;
        v->Exibir->ValorCD = 0;
        v->Exibir->Eixos = 0;
        v->CanvasBuffer = &cena;
        barra = Barra(-50, 0, 50, 0);
    }
    void TearDown() override {
        v.reset();
        Gfx3DTeste::TearDown();
    }
    CGeometria& Geo() { return v->Modelo->Geometria; }
    CCarregamentos& Cargas() { return v->Modelo->Carregamentos; }
    CLinha* Barra(float x1, float z1, float x2, float z2) {
        CLinha* b = Geo().Barras.Barra(Geo().Barras.AdicionarBarraCoordenadas(x1, 0, z1, x2, 0, z2));
        b->Tipo = 4;
        return b;
    }
    // A load made directly, so that no rule of the load list stands between it and the drawing.
    CCDistribuida* Distribuida(CLinha* b, int eixo, int forma, double qi, double qf = 0, int estado = 0) {
        auto* c = new CCDistribuida();
        c->Barra = b, c->Eixo = eixo, c->Forma = forma, c->Qi = qi, c->Qf = qf, c->Estado = estado;
        c->DeForca = true;
        Cargas().Distribuidas.Add(c);
        return c;
    }
    CCConcentrada* Concentrada(CPonto* no, float fx, float fz, int estado = 0) {
        auto* c = new CCConcentrada(no);
        c->Estado = estado;
        c->F[0] = fx, c->F[2] = fz;
        Cargas().Concentradas.Add(c);
        return c;
    }
    void Desenhar() {
        cena.Limpar();
        v->ProjetarModelo();
        v->DesenharCena();
    }
    // The arrows in a colour, in drawing order: each head with the line drawn just before it.
    std::vector<Seta> Setas(std::int32_t cor) const {
        std::vector<Seta> r;
        const plat::Primitiva* linha = nullptr;
        for (const auto& p : cena.Primitivas()) {
            if (p.Tipo == TipoPrimitiva::Linha) linha = &p;
            if (p.Tipo != TipoPrimitiva::Poligono || p.Pen.Color != plat::Cor(cor)) continue;
            if (linha && linha->Pen.Color == p.Pen.Color && linha->Pontos[1] == p.Pontos[0])
                r.push_back({linha->Pontos[0], linha->Pontos[1]});
        }
        return r;
    }
    std::vector<plat::Primitiva> Textos() const { return cena.DoTipo(TipoPrimitiva::Texto); }

    std::unique_ptr<CGfx3D> v;
    plat::CanvasGravador cena{415, 315};
    CLinha* barra = nullptr;
};

// Every arrow of a distributed force on a global axis, drawn one by one as the loads page
// drew them before arrows closer than a pixel were thinned out: the picture to match.
void SetasUmaAUma(CGfx3D& v, const CCDistribuida& c) {
    const float L = 50; // cm
    const CPonto &p1 = *c.Barra->NoInicial, &p2 = *c.Barra->NoFinal;
    const float d[3] = {p2.X - p1.X, p2.Y - p1.Y, p2.Z - p1.Z};
    float vetor[3] = {};
    vetor[c.Eixo == EIXO_GLOBAL_X ? 0 : c.Eixo == EIXO_GLOBAL_Y ? 1 : 2] = L;
    const int n = int(std::floor(std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]) / (0.3 * L)));
    const float e[3] = {d[0] / n, d[1] / n, d[2] / n};
    const bool variavel = c.Forma >= 4 && c.Forma <= 6;
    const bool crescente = variavel && std::fabs(c.Qf) > std::fabs(c.Qi);
    float f = variavel && crescente ? 0.3f : 1.0f;
    const float passoF = variavel ? (crescente ? 0.7f : -0.7f) / n : 0.0f;
    v.CanvasBuffer->Pen.Style = c.Selecionado ? plat::EstiloCaneta::Dot : plat::EstiloCaneta::Solid;
    v.CanvasBuffer->Pen.Color = plat::Cor(c.Eixo == EIXO_GLOBAL_X ? CorX : CorZ);
    for (int k = 0; k < n; ++k) {
        float b[3], t[3];
        for (int j = 0; j < 3; ++j) {
            b[j] = (&p1.X)[j] + (k + 0.5f) * e[j];
            t[j] = b[j] + f * vetor[j];
        }
        auto sb = v.ProjetarPonto(b[0], b[1], b[2]), st = v.ProjetarPonto(t[0], t[1], t[2]);
        f += passoF;
        if (c.Qi < 0) std::swap(sb, st);
        v.DesenharSeta(sb[0], sb[1], st[0], st[1]);
    }
}

bool Perto(plat::Ponto a, plat::Ponto b) {
    return std::abs(a.X - b.X) <= 1 && std::abs(a.Y - b.Y) <= 1;
}

} // namespace

// A 100 cm bar takes floor(100 / 15) = 6 arrows at the middles of six equal parts, 50 cm long
// for uniform shapes; varying shapes run from 15 cm (0.3 L) to the full length at the larger
// end's side. The arrow points along the load: a negative value from the far point to the bar.
TEST_F(DesenhoCargas, DistributedForcesByShapeAndDirection) {
    struct Caso {
        const char* nome;
        int eixo, forma;
        double qi, qf;
        std::int32_t cor;
        float direcao[2];       // screen direction of the load's axis
        std::vector<float> f;   // relative length of each arrow
    };
    const float sobe[2] = {0, -1}, direita[2] = {1, 0};
    const std::vector<float> iguais(6, 1.0f);
    std::vector<float> crescente, decrescente;
    for (int i = 0; i < 6; ++i) {
        crescente.push_back(0.3f + 0.7f / 6 * i);
        decrescente.push_back(1.0f - 0.7f / 6 * i);
    }
    const Caso casos[] = {
        {"self-weight (gravity, down)", EIXO_GRAVIDADE, 1, -2, 0, CorZ, {sobe[0], sobe[1]}, iguais},
        {"global Z up", EIXO_GLOBAL_Z, 3, 2, 0, CorZ, {sobe[0], sobe[1]}, iguais},
        {"local z of a bar along x is global z", EIXO_LOCAL_Z, 1, 1, 0, CorZ, {sobe[0], sobe[1]}, iguais},
        {"global X", EIXO_GLOBAL_X, 1, 1, 0, CorX, {direita[0], direita[1]}, iguais},
        {"trapezoid growing", EIXO_GLOBAL_Z, 4, 1, 3, CorZ, {sobe[0], sobe[1]}, crescente},
        {"trapezoid growing in magnitude only", EIXO_GLOBAL_Z, 6, -1, -3, CorZ, {sobe[0], sobe[1]}, crescente},
        {"trapezoid shrinking", EIXO_GLOBAL_Z, 5, 3, 1, CorZ, {sobe[0], sobe[1]}, decrescente},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cargas().Distribuidas.LiberarTodas();
        Distribuida(barra, caso.eixo, caso.forma, caso.qi, caso.qf);
        Desenhar();
        const auto setas = Setas(caso.cor);
        ASSERT_EQ(setas.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const plat::Ponto base{int(150 + (i + 0.5f) * 100 / 6), 150};
            const float l = 50 * caso.f[i];
            const plat::Ponto longe{int(base.X + l * caso.direcao[0]), int(base.Y + l * caso.direcao[1])};
            const Seta esperada = caso.qi < 0 ? Seta{longe, base} : Seta{base, longe};
            EXPECT_TRUE(Perto(setas[i].Inicio, esperada.Inicio) && Perto(setas[i].Ponta, esperada.Ponta))
                << i << ": (" << setas[i].Inicio.X << "," << setas[i].Inicio.Y << ")->(" << setas[i].Ponta.X << ","
                << setas[i].Ponta.Y << ")";
        }
    }
}

TEST_F(DesenhoCargas, WhatIsNotDrawn) {
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
    };
    CLinha* curta = nullptr;
    const Caso casos[] = {
        {"another state", [&] { Distribuida(barra, EIXO_GLOBAL_Z, 1, 1, 0, 1)->Selecionado = true; }},
        {"a hidden bar", [&] { Distribuida(barra, EIXO_GLOBAL_Z, 1, 1); barra->Visivel = false; }},
        {"a bar on a hidden layer", [&] { Distribuida(barra, EIXO_GLOBAL_Z, 1, 1); Geo().Layers.Layer(0)->Visivel = false; }},
        {"a bar shorter than 15 cm", [&] { curta = Barra(100, 0, 114, 0); Distribuida(curta, EIXO_GLOBAL_Z, 1, 1); }},
        {"a direction the editor does not offer", [&] { Distribuida(barra, 4, 1, 1); }},
        {"nodal: another state", [&] { Concentrada(barra->NoFinal, 0, -5, 1); }},
        {"nodal: negligible and undefined", [&] { Concentrada(barra->NoFinal, 1e-5f, ValorIndefinido); }},
        {"nodal: a node on no bar", [&] { Concentrada(Geo().Nos.BuscarOuAdicionarNo(0, 0, 100, 0.01f), 0, -5); }},
        {"nodal: a node off screen", [&] { Concentrada(Barra(150, 0, 300, 0)->NoFinal, 0, -5); }},
        {"nodal: a tail off the drawing", [&] { Concentrada(Barra(150, 120, 180, 120)->NoFinal, 0, -5); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.preparar();
        Desenhar();
        EXPECT_TRUE(Setas(CorZ).empty());
        EXPECT_TRUE(Setas(CorConcentrada).empty());
        Cargas().Distribuidas.LiberarTodas();
        Cargas().Concentradas.LiberarTodas();
        barra->Visivel = true;
        Geo().Layers.Layer(0)->Visivel = true;
    }
}

// Nodal forces end at the node and come from 60 cm away: a negative Fz from above, a positive
// Fx from the left; the value |F| stands beyond the tail. A selected load is dotted.
TEST_F(DesenhoCargas, NodalForcesEndAtTheNodeWithTheirValues) {
    v->Exibir->ValorCC = 1;
    CCConcentrada* c = Concentrada(barra->NoFinal, 3, -5);
    c->Selecionado = true;
    Desenhar();
    const auto setas = Setas(CorConcentrada);
    ASSERT_EQ(setas.size(), 2u);
    EXPECT_EQ(setas[0].Inicio, (plat::Ponto{190, 150}));
    EXPECT_EQ(setas[0].Ponta, (plat::Ponto{250, 150}));
    EXPECT_EQ(setas[1].Inicio, (plat::Ponto{250, 90}));
    EXPECT_EQ(setas[1].Ponta, (plat::Ponto{250, 150}));
    for (const auto& l : cena.DoTipo(TipoPrimitiva::Linha))
        if (l.Pen.Color == plat::Cor(CorConcentrada)) {
            EXPECT_EQ(l.Pen.Style, plat::EstiloCaneta::Dot);
        }

    const auto textos = Textos();
    ASSERT_EQ(textos.size(), 2u);
    // Fx: nearly level, going right: the text ends at the start, centred on the end's height.
    const std::string t3 = FormatarValor(3), t5 = FormatarValor(5);
    const int w3 = cena.TextWidth(t3), h3 = cena.TextHeight(t3);
    EXPECT_EQ(textos[0].Texto, t3);
    EXPECT_EQ(textos[0].Pontos[0], (plat::Ponto{190 - w3, 150 - h3 / 2}));
    // Fz: going down: the text above the start, centred.
    const int w5 = cena.TextWidth(t5), h5 = cena.TextHeight(t5);
    EXPECT_EQ(textos[1].Texto, t5);
    EXPECT_EQ(textos[1].Pontos[0], (plat::Ponto{250 - w5 / 2, 90 - h5}));
    EXPECT_EQ(textos[1].Font.Color, plat::Cor(CorConcentrada));
}

// Values of distributed loads: a uniform load shows |qi| at the middle arrow; a varying one
// qi at the first and qf at the last, with their signs, in the arrow's colour.
TEST_F(DesenhoCargas, DistributedValuesAtTheirArrows) {
    v->Exibir->ValorCD = 1;
    struct Caso {
        int forma;
        double qi, qf;
        std::vector<std::pair<int, std::string>> textos; // arrow, text
    } casos[] = {
        {1, -2, 0, {{3, FormatarValor(2)}}},
        {4, -1, -3, {{0, FormatarValor(-1)}, {5, FormatarValor(-3)}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.forma);
        Cargas().Distribuidas.LiberarTodas();
        Distribuida(barra, EIXO_GLOBAL_Z, caso.forma, caso.qi, caso.qf);
        Desenhar();
        const auto setas = Setas(CorZ);
        const auto textos = Textos();
        ASSERT_EQ(setas.size(), 6u);
        ASSERT_EQ(textos.size(), caso.textos.size());
        for (std::size_t k = 0; k < textos.size(); ++k) {
            const auto& [seta, texto] = caso.textos[k];
            EXPECT_EQ(textos[k].Texto, texto);
            EXPECT_EQ(textos[k].Font.Color, plat::Cor(CorZ));
            // Going down: above the arrow's start, centred on it.
            const plat::Ponto inicio = setas[std::size_t(seta)].Inicio;
            EXPECT_EQ(textos[k].Pontos[0].X, inicio.X - cena.TextWidth(texto) / 2);
            EXPECT_EQ(textos[k].Pontos[0].Y, inicio.Y - cena.TextHeight(texto));
        }
    }
}

// A distributed torsion moment is a double arrow along the bar from its middle (85 and 95 cm,
// towards the start for a negative value); a nodal moment about y is a curl in its axis colour
// of ten segments and a three-stroke head, with its value beside the head's tip.
TEST_F(DesenhoCargas, MomentsDrawnAsDoubleArrowsAndCurls) {
    v->Exibir->ValorCC = 1;
    CCDistribuida* torcao = Distribuida(barra, EIXO_MOMENTO_TORSOR, 0, -4);
    torcao->DeForca = false;
    CCConcentrada* c = Concentrada(barra->NoFinal, 0, 0);
    c->M[1] = 7;
    Desenhar();
    const auto setas = Setas(CorX);
    ASSERT_EQ(setas.size(), 2u);
    EXPECT_EQ(setas[0].Inicio, (plat::Ponto{200, 150}));
    EXPECT_TRUE(Perto(setas[0].Ponta, {200 - 85, 150}));
    EXPECT_TRUE(Perto(setas[1].Ponta, {200 - 95, 150}));

    int segmentos = 0;
    for (const auto& l : cena.DoTipo(TipoPrimitiva::Linha))
        segmentos += l.Pen.Color == plat::Cor(CorY);
    EXPECT_EQ(segmentos, 13);
    // About y the curl lies in the XZ plane: the head's tip (-R, D) is at x - 30, z + 10.
    const auto textos = Textos();
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_EQ(textos[0].Texto, " " + FormatarValor(7));
    EXPECT_TRUE(Perto(textos[0].Pontos[0], {250 - 30, 150 - 10}));
    EXPECT_EQ(textos[0].Alinhamento, plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);
}

// The loads page of the sample project, rendered: the picture must show the load colours near
// the loaded bars of the current state only. The loads page is compared with the geometry
// page of the same view, which draws no loads.
TEST_F(DesenhoCargas, SampleProjectLoadsPageShowsTheArrowsOfTheCurrentState) {
    const std::string projeto = raiz + "/portico.bw3";
    std::filesystem::copy_file(QM_EXAMPLES_DIR "/portico.bw3", projeto);
    auto vista = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
    CGfx3D& g = *vista;
    std::string caminho = projeto;
    ASSERT_EQ(g.AbrirArquivo(caminho, 1), 0);
    g.LerConfiguracao(raiz + "/sem_configuracao.cfg"); // the default colours
    g.clConcentrada = 0xC000C0;                        // apart from the z axis's green
    g.DesenhoAtivo = 1;
    g.Redimensionar(0, 640, 0, 480);
    g.CentralizarOrigem();
    g.Exibir->Proj = 3;
    g.ComandoVista("VISTA_3D");
    g.ProjetarModelo();
    g.Redesenhar();
    g.ZoomExtensao();

    // Pixels of a colour within 40 pixels of the screen segment of a bar.
    const auto contar = [&](const QImage& img, const CLinha& b, std::int32_t cor) {
        const QColor alvo = plat::ParaQColor(static_cast<plat::Cor>(cor));
        const float x1 = b.NoInicial->TelaX, y1 = b.NoInicial->TelaY;
        const float x2 = b.NoFinal->TelaX, y2 = b.NoFinal->TelaY;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixelColor(x, y) != alvo) continue;
                const float dx = x2 - x1, dy = y2 - y1;
                float t = ((x - x1) * dx + (y - y1) * dy) / std::max(dx * dx + dy * dy, 1.0f);
                t = std::clamp(t, 0.0f, 1.0f);
                n += std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= 40;
            }
        return n;
    };
    const auto desenhar = [&](int pagina, int estado) {
        g.Pagina = std::uint8_t(pagina);
        g.Modelo->Carregamentos.SetEstadoAtual(estado);
        g.ProjetarModelo();
        g.Redesenhar();
        return g.Buffer->Imagem().copy();
    };
    CListaLinhas& barras = g.Modelo->Geometria.Barras;
    const CCDistribuida* vento = nullptr;
    std::vector<const CLinha*> gravidade;
    for (int i = 0; i < g.Modelo->Carregamentos.Distribuidas.Count(); ++i) {
        const CCDistribuida* d = g.Modelo->Carregamentos.Distribuidas.Carga(i);
        if (d->Estado == 0 && d->Eixo == EIXO_GRAVIDADE) gravidade.push_back(d->Barra);
        if (d->Estado == 1 && d->Eixo == EIXO_GLOBAL_X) vento = d;
    }
    ASSERT_EQ(gravidade.size(), 2u);
    ASSERT_TRUE(vento);
    ASSERT_GE(g.Modelo->Carregamentos.Concentradas.Count(), 1);
    const CPonto* no = g.Modelo->Carregamentos.Concentradas.Carga(0)->No;

    const int estadoNodal = g.Modelo->Carregamentos.Concentradas.Carga(0)->Estado;
    ASSERT_TRUE(estadoNodal == 0 || estadoNodal == 1);

    const QImage geometria = desenhar(1, 0);
    const QImage estados[2] = {desenhar(2, 0), desenhar(2, 1)};
    // QM_PASTA_IMAGENS keeps the pictures for a look.
    if (const char* pasta = std::getenv("QM_PASTA_IMAGENS")) {
        const auto dir = std::filesystem::path(pasta);
        estados[0].save(QString::fromStdString((dir / "cargas_permanente.png").string()));
        estados[1].save(QString::fromStdString((dir / "cargas_vento.png").string()));
    }

    // Drawn in their own state, absent from the other.
    for (const CLinha* b : gravidade) {
        EXPECT_GT(contar(estados[0], *b, g.clEixoZ), contar(geometria, *b, g.clEixoZ) + 20) << b->Numero;
        EXPECT_LE(contar(estados[1], *b, g.clEixoZ), contar(geometria, *b, g.clEixoZ)) << b->Numero;
    }
    const CLinha& coluna = *vento->Barra;
    EXPECT_GT(contar(estados[1], coluna, g.clEixoX), contar(geometria, coluna, g.clEixoX) + 20);
    EXPECT_LE(contar(estados[0], coluna, g.clEixoX), contar(geometria, coluna, g.clEixoX));
    ASSERT_TRUE(no);
    CLinha* perto = nullptr;
    for (int i = 0; i < barras.Count(); ++i)
        if (barras.Barra(i)->NoInicial == no || barras.Barra(i)->NoFinal == no) perto = barras.Barra(i);
    ASSERT_TRUE(perto);
    EXPECT_GT(contar(estados[estadoNodal], *perto, g.clConcentrada),
              contar(geometria, *perto, g.clConcentrada) + 10);
    EXPECT_LE(contar(estados[1 - estadoNodal], *perto, g.clConcentrada), contar(geometria, *perto, g.clConcentrada));
}

// Zoomed out, arrows that would paint the pixels of the one before are left out, and loads off
// the drawing skipped: at every zoom the picture is the one of every arrow drawn, pixel for
// pixel, dotted selected loads included.
TEST_F(DesenhoCargas, SetasVistasDeLongePintamAsMesmasFaixas) {
    plat::CanvasImagem imagem(400, 300), referencia(400, 300);
    // The view draws on the fixture's scene again once the two images are gone.
    struct Devolver {
        CGfx3D& v;
        plat::Canvas* cena;
        ~Devolver() { v.CanvasBuffer = cena; }
    } devolver{*v, v->CanvasBuffer};
    v->CanvasBuffer = &imagem;
    // Pixels per centimetre: arrows 15 px apart down to 0.05 px apart.
    for (const float escala : {1.0f, 0.2f, 0.07f, 0.03f, 0.01f, 0.003f}) {
        SCOPED_TRACE(escala);
        Cargas().Distribuidas.LiberarTodas();
        Geo().Limpar();
        // Screen pixels, the origin at the middle: bars level, sloping and upright, and one
        // wholly off the drawing.
        const auto barra = [&](float x1, float y1, float x2, float y2) {
            return Barra(x1 / escala, -y1 / escala, x2 / escala, -y2 / escala);
        };
        Distribuida(barra(-180, -100, 20, -100), EIXO_GRAVIDADE, 1, -2);
        Distribuida(barra(-180, 20, 0, -60), EIXO_GLOBAL_Z, 4, 1, 3);
        Distribuida(barra(40, 100, 40, -120), EIXO_GLOBAL_X, 5, -3, -1)->Selecionado = true;
        Distribuida(barra(60, 120, 180, 40), EIXO_GLOBAL_Z, 1, 2);
        Distribuida(barra(300, 0, 500, 0), EIXO_GLOBAL_Z, 1, 2);
        v->MatrizVista.DefinirVista(CGfx3D::EscalaDaMatriz(-100.0f / escala), -std::numbers::pi_v<float> / 2, 0, 0);
        v->ProjetarModelo();

        v->CanvasBuffer = &imagem;
        imagem.Brush.Color(plat::clWhite);
        imagem.FillRect({0, 0, 400, 300});
        v->DesenharCena();
        v->CanvasBuffer = &referencia;
        referencia.Brush.Color(plat::clWhite);
        referencia.FillRect({0, 0, 400, 300});
        v->Pagina = CGfx3D::PaginaGeometria;
        v->DesenharCena();
        v->Pagina = CGfx3D::PaginaAcoes;
        for (int i = 0; i < Cargas().Distribuidas.Count(); ++i)
            SetasUmaAUma(*v, *Cargas().Distribuidas.Carga(i));
        v->CanvasBuffer = &imagem;

        const QImage &a = imagem.Imagem(), &b = referencia.Imagem();
        const QRgb branco = 0xFFFFFFFF, corBarra = plat::ParaQColor(plat::Cor(CorBarra)).rgb();
        int cargas = 0, diferentes = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                cargas += b.pixel(x, y) != branco && b.pixel(x, y) != corBarra;
                diferentes += a.pixel(x, y) != b.pixel(x, y);
            }
        EXPECT_GT(cargas, 0);
        EXPECT_EQ(diferentes, 0) << "of " << cargas;
    }
}
