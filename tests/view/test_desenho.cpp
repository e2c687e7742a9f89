// Drawing pipeline: the composition of a page's scene, the usage legend, the copy of the back
// buffer to the screen, the rubber bands and snap marker in exclusive-or modes, and the line
// clipper.
#include <QImage>
#include <QWidget>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "CanvasGravador.h"
#include "FormatarValor.h"
#include "Gfx3DTeste.h"
#include "JanelaGravadora.h"

namespace {

using plat::TipoPrimitiva;

// Lines recorded from x = 0 to x = 16 on one row: the rows of the usage strip.
std::vector<plat::Primitiva> LinhasDaLegenda(const plat::CanvasGravador& g) {
    std::vector<plat::Primitiva> r;
    for (const auto& p : g.DoTipo(TipoPrimitiva::Linha))
        if (p.Pontos[0].X == 0 && p.Pontos[1].X == 16 && p.Pontos[0].Y == p.Pontos[1].Y) r.push_back(p);
    return r;
}

bool TemTexto(const plat::CanvasGravador& g, const std::string& inicio) {
    for (const auto& p : g.DoTipo(TipoPrimitiva::Texto))
        if (p.Texto.rfind(inicio, 0) == 0) return true;
    return false;
}

} // namespace

// A view on a drawing box of 200 x 150 (viewport 201 x 151), drawing on, plan view with one
// pixel per model unit, the origin at the centre; a model of two bars meeting at a node and
// one loose node.
class DesenhoTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        AplicacaoDeTeste();
        v = std::make_unique<CGfx3D>(0, 0, -100, nullptr);
        v->DesenhoAtivo = 1;
        v->Redimensionar(0, 200, 0, 150);
        v->CentralizarOrigem();
        v->MatrizVista.DefinirVista(CGfx3D::EscalaDaMatriz(-100.0f), 0, 0, 0);
        v->clFundo = 0x203040;
        v->clBarra = 0x00C0C0;
        v->clBarraTxt = 0x10E0F0;
        v->clDim0 = 0x000000;
        v->clDim20 = 0x3C3C3C;
        v->clDim40 = 0x646464;
        v->clDim60 = 0xA0A0A0;
        v->clDim80 = 0xDCDCDC;
        v->clDim100 = 0xFFFFFF;
        v->clDim101 = 0x0000FF;
        v->CanvasTela = &tela;

        CGeometria& g = v->Modelo->Geometria;
        g.Barras.AdicionarBarraCoordenadas(-50, -30, 0, 0, 0, 0);
        g.Barras.AdicionarBarraCoordenadas(0, 0, 0, 60, -20, 0);
        solto = new CPonto(20, 40, 0);
        g.Nos.Adicionar(solto);
    }
    void TearDown() override {
        v.reset();
        Gfx3DTeste::TearDown();
    }
    // Scene and screen drawn into recorders instead of the pictures.
    void Gravar() {
        v->CanvasBuffer = &cena;
        v->CanvasTela = &telaGravada;
    }
    QImage TelaAtual() const { return tela.Imagem().copy(); }
    QImage BufferAtual() const { return v->Buffer->Imagem().copy(); }

    std::unique_ptr<CGfx3D> v;
    plat::CanvasImagem tela{202, 152, plat::clBlack};
    plat::CanvasGravador cena{215, 165};
    plat::CanvasGravador telaGravada{202, 152};
    CPonto* solto = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Usage legend

TEST_F(DesenhoTeste, LegendaLinhasPorPercentualERotulosNoMeioDasFaixas) {
    struct Caso {
        int altura;
        std::vector<int> linhasRotuladas; // rows that carry a label, in order
    };
    // 500 rows: 5 rows per percentage, step 2, the middle row of each multiple of 10.
    // 150 rows: step 0, the first row of each multiple of 10.
    const Caso casos[] = {
        {500, {2, 52, 102, 152, 202, 252, 302, 352, 402, 452}},
        {150, {0, 15, 30, 45, 60, 75, 90, 105, 120, 135}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.altura);
        cena.Limpar();
        v->CanvasBuffer = &cena;
        v->JanelaTopo = 0;
        v->JanelaBase = caso.altura;
        v->DesenharLegendaUtilizacao();

        const auto linhas = LinhasDaLegenda(cena);
        ASSERT_EQ(int(linhas.size()), caso.altura);
        for (int i = 0; i < caso.altura; ++i) {
            EXPECT_EQ(linhas[i].Pontos[0].Y, i);
            EXPECT_EQ(linhas[i].Pen.Color, plat::Cor(v->CorPorPercentual(i * 100 / caso.altura))) << i;
        }

        const auto textos = cena.DoTipo(TipoPrimitiva::Texto);
        ASSERT_EQ(textos.size(), caso.linhasRotuladas.size());
        for (std::size_t k = 0; k < textos.size(); ++k) {
            const int linha = caso.linhasRotuladas[k];
            const int n = int(k) * 10;
            const auto& t = textos[k];
            EXPECT_EQ(t.Pontos[0], (plat::Ponto{3, linha}));
            EXPECT_EQ(t.Texto, FormatarValor(n * 0.01));
            EXPECT_EQ(t.Alinhamento, plat::AlinhaTexto::Center | plat::AlinhaTexto::Top);
            EXPECT_EQ(t.Font.Orientation, 900);
            EXPECT_EQ(t.Brush.Style(), plat::EstiloPincel::Clear);
            // Light text on the dark end of the scale, dark text on the light end.
            const plat::Cor c = plat::Cor(v->CorPorPercentual(n));
            const int lum = int(plat::VermelhoDe(c) * 0.3 + plat::VerdeDe(c) * 0.59 + plat::AzulDe(c) * 0.11);
            const plat::Cor esperada = lum <= 128 ? plat::clWhite : plat::clBlack;
            EXPECT_EQ(t.Font.Color, esperada) << n;
            // The tick in the label's colour on the same row.
            bool tique = false;
            for (const auto& p : cena.DoTipo(TipoPrimitiva::Linha))
                tique |= p.Pontos[0] == plat::Ponto{0, linha} && p.Pontos[1] == plat::Ponto{2, linha} &&
                         p.Pen.Color == esperada;
            EXPECT_TRUE(tique) << linha;
        }
        EXPECT_EQ(textos.front().Texto, "0");
        EXPECT_EQ(textos.back().Texto, FormatarValor(0.9));
        EXPECT_EQ(cena.Brush.Style(), plat::EstiloPincel::Solid);
    }
    // Both label colours occur with this scale.
    EXPECT_EQ(cena.DoTipo(TipoPrimitiva::Texto).front().Font.Color, plat::clWhite);
    EXPECT_EQ(cena.DoTipo(TipoPrimitiva::Texto).back().Font.Color, plat::clBlack);
}

// ---------------------------------------------------------------------------------------------
// Composition of the scene by page

TEST_F(DesenhoTeste, CamadasDaPaginaSeguemOpcoesEImpressao) {
    struct Caso {
        int pagina;
        bool dimCor, corLig, imprimindo;
        bool textosInicio, legenda;
    };
    const Caso casos[] = {
        {0, false, false, false, true, false}, {0, false, false, true, false, false},
        {4, true, false, false, false, true},  {4, false, true, false, false, false},
        {4, true, false, true, false, false},  {5, false, true, false, false, true},
        {5, true, false, false, false, false}, {5, false, true, true, false, false},
        {1, true, true, false, false, false},  {6, true, true, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "pagina " << c.pagina << " dimCor " << c.dimCor << " corLig "
                                          << c.corLig << " imprimindo " << c.imprimindo);
        cena.Limpar();
        v->CanvasBuffer = &cena;
        v->Pagina = std::uint8_t(c.pagina);
        v->Exibir->DimCor = c.dimCor;
        v->Exibir->CorLig = c.corLig;
        v->Imprimindo = c.imprimindo;
        v->ProjetarModelo();
        v->DesenharCena();
        EXPECT_EQ(TemTexto(cena, "Número de barras: 2"), c.textosInicio);
        EXPECT_EQ(TemTexto(cena, "Número de nós: 4"), c.textosInicio);
        EXPECT_EQ(TemTexto(cena, "Unidades: cm, kgf"), c.textosInicio);
        EXPECT_EQ(LinhasDaLegenda(cena).size(), c.legenda ? std::size_t(151) : std::size_t(0));
    }
}

TEST_F(DesenhoTeste, TextosDoInicioTransparentesNaCorDosRotulos) {
    v->CanvasBuffer = &cena;
    v->ProjetarModelo();
    v->DesenharCena();
    int achados = 0;
    for (const auto& t : cena.DoTipo(TipoPrimitiva::Texto)) {
        if (t.Pontos[0].X != 10) continue;
        ++achados;
        EXPECT_EQ(t.Brush.Style(), plat::EstiloPincel::Clear);
        EXPECT_EQ(t.Font.Color, plat::Cor(v->clBarraTxt));
        EXPECT_TRUE(t.Pontos[0].Y == 10 || t.Pontos[0].Y == 30 || t.Pontos[0].Y == 50);
    }
    EXPECT_EQ(achados, 3);
    EXPECT_EQ(cena.Brush.Style(), plat::EstiloPincel::Solid);
}

TEST_F(DesenhoTeste, CenaRefazMarcasDosNos) {
    CGeometria& g = v->Modelo->Geometria;
    for (CEntidade* e : g.Nos) {
        e->Aux = 7;
        e->Visivel = true;
    }
    v->CanvasBuffer = &cena;
    v->ProjetarModelo();
    v->DesenharCena();
    // The node at the origin joins both bars; the two far ends one each; the loose node none.
    for (CEntidade* e : g.Nos) {
        auto* no = static_cast<CPonto*>(e);
        if (no == solto) {
            EXPECT_EQ(no->Aux, 0);
            EXPECT_FALSE(no->Visivel);
        } else {
            EXPECT_EQ(no->Aux, no->X == 0 && no->Y == 0 ? 2 : 1);
            EXPECT_TRUE(no->Visivel);
            EXPECT_EQ(no->RegiaoTela, 0);
        }
    }
}

TEST_F(DesenhoTeste, PaginaDeDimensionamentoPedeListaDeVigasMistas) {
    std::vector<std::string> pedidos;
    v->OnMensagemGfx = [&](const std::string& nome, const void* arg) {
        pedidos.push_back(nome + "|" + ArgumentoDoPedido(nome, arg));
        return 0;
    };
    v->CanvasBuffer = &cena;
    for (int pagina = 0; pagina <= 6; ++pagina) {
        pedidos.clear();
        v->Pagina = std::uint8_t(pagina);
        v->DesenharCena();
        // The design page also asks which tab of its panel shows (the design-group highlight).
        if (pagina == 4)
            EXPECT_EQ(pedidos, (std::vector<std::string>{"ATUALIZAR_LISTA_VM|-1", "PEGAR_pc_DimEsq_INDEX|"}));
        else if (pagina == 6) // the results panel's tab: diagrams or a column's values
            EXPECT_EQ(pedidos, std::vector<std::string>{"PEGAR_pc_Result_esq_INDEX| "});
        else
            EXPECT_TRUE(pedidos.empty()) << pagina;
    }
    v->OnMensagemGfx = nullptr; // the view outlives the list
}

// ---------------------------------------------------------------------------------------------
// Refresh and copy

TEST_F(DesenhoTeste, CopiaDoBufferEmUmRetangulo) {
    Gravar();
    v->Redesenhar();
    const auto copias = telaGravada.DoTipo(TipoPrimitiva::CopiaRetangulo);
    ASSERT_EQ(copias.size(), 1u);
    EXPECT_EQ(copias[0].Caixa, (plat::Retangulo{0, 0, 202, 152}));
    EXPECT_EQ(copias[0].Origem, (plat::Retangulo{0, 0, 201, 151}));
    // The screen gets the copy and nothing else (no rubber band is set).
    EXPECT_EQ(telaGravada.Primitivas().size(), 1u);
    // The back buffer was cleared in the background colour over the viewport.
    const auto fundo = cena.DoTipo(TipoPrimitiva::PreencherRetangulo);
    ASSERT_FALSE(fundo.empty());
    EXPECT_EQ(fundo[0].Caixa, (plat::Retangulo{0, 0, 201, 151}));
    EXPECT_EQ(fundo[0].Brush.Color(), plat::Cor(v->clFundo));
    EXPECT_EQ(cena.Font.Name, v->Exibir->Fonte.Name);
}

TEST_F(DesenhoTeste, AtualizarTelaReprojetaPintaJanelaEEngoleExcecoes) {
    // The projection follows the new zoom, the picture reaches the screen.
    v->Escala = -50.0f;
    v->MatrizVista.DefinirEscala(CGfx3D::EscalaDaMatriz(-50.0f));
    JanelaGravadora janela;
    v->JanelaPrincipal = &janela;
    v->AtualizarTela();
    const CPonto* no = v->Modelo->Geometria.Nos.No(0);
    EXPECT_FLOAT_EQ(no->TelaX, 100.0f + no->X * 2.0f);
    EXPECT_EQ(janela.Do("DefinirCorFundo"), std::vector<std::string>{"DefinirCorFundo " + std::to_string(v->clFundo)});
    const QImage imagem = TelaAtual();
    EXPECT_EQ(plat::DeQColor(imagem.pixelColor(180, 20)), plat::Cor(v->clFundo));

    // A failure while refreshing leaves the last picture.
    struct JanelaQueFalha : JanelaGravadora {
        void DefinirCorFundo(std::int32_t) override { throw std::runtime_error("falha"); }
    } falha;
    v->JanelaPrincipal = &falha;
    tela.Imagem().fill(Qt::black);
    EXPECT_NO_THROW(v->AtualizarTela());
    EXPECT_EQ(plat::DeQColor(tela.Imagem().pixelColor(180, 20)), plat::clBlack);
    v->JanelaPrincipal = nullptr;
}

TEST_F(DesenhoTeste, NadaSeDesenhaComDesenhoDesligado) {
    Gravar();
    v->ProjetarModelo();
    const float telaAntes = v->Modelo->Geometria.Nos.No(0)->TelaX;
    v->Escala = -50.0f;
    v->MatrizVista.DefinirEscala(CGfx3D::EscalaDaMatriz(-50.0f));
    v->DesenhoAtivo = 0;
    v->DefinirElastico(2, 10, 10);
    auto* no = v->Modelo->Geometria.Nos.No(0);
    v->NoCursor = no;
    v->AtualizarTela();
    v->Redesenhar();
    v->DesenharCena();
    v->ExibirBuffer();
    v->CopiarBuffer();
    v->DesenharElastico(50, 50);
    EXPECT_TRUE(cena.Primitivas().empty());
    EXPECT_TRUE(telaGravada.Primitivas().empty());
    EXPECT_EQ(no->TelaX, telaAntes);
    EXPECT_EQ(v->Exibir->ElasticoDesenhado, 0);
}

// The snap node goes with the model: emptying it, or deleting that node, leaves no marker
// drawn from freed memory (AddressSanitizer reported the read).
TEST_F(DesenhoTeste, NoDoCursorSaiComOModelo) {
    struct Caso {
        const char* nome;
        std::function<void(CGfx3D&, CPonto*)> esvaziar;
    };
    const std::vector<Caso> casos = {
        {"novo modelo", [](CGfx3D& g, CPonto*) { g.NovoModelo(); }},
        {"nó apagado",
         [](CGfx3D& g, CPonto* no) {
             CListaPontos& nos = g.Modelo->Geometria.Nos;
             nos.Liberar(nos.IndexOf(no));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* no = new CPonto(-20, 10, 0);
        v->Modelo->Geometria.Nos.Adicionar(no);
        v->ProjetarModelo();
        Gravar();
        v->NoCursor = no;
        v->ExibirBuffer();
        ASSERT_EQ(telaGravada.DoTipo(TipoPrimitiva::Elipse).size(), 1u); // the marker is there
        telaGravada.Limpar();
        c.esvaziar(*v, no);
        v->ExibirBuffer();
        EXPECT_EQ(v->NoCursor, nullptr);
        EXPECT_TRUE(telaGravada.DoTipo(TipoPrimitiva::Elipse).empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Rubber bands

TEST_F(DesenhoTeste, ElasticosMudamSoATelaEDuasVezesARestauram) {
    v->ProjetarModelo();
    v->Redesenhar();
    const QImage buffer = BufferAtual();
    const QImage limpa = TelaAtual();

    v->ModoSelecao = 1;
    v->NumVertices = 3;
    v->VerticesSelecao[0] = {20, 20};
    v->VerticesSelecao[1] = {120, 30};
    v->VerticesSelecao[2] = {90, 110};

    struct Caso {
        const char* nome;
        std::uint8_t modo;
        int x, y;
        bool comNoCursor;
        bool muda;
    };
    const Caso casos[] = {
        {"poligono", 1, 40, 130, false, true},
        {"retangulo janela", 2, 170, 120, false, true},
        {"retangulo cruzado", 2, 15, 12, false, true},
        {"linha do modelo", 4, 150, 40, false, true},
        {"linha ortogonal", 7, 160, 95, false, true},
        {"pan", 3, 60, 60, false, false},
        {"modo 5", 5, 60, 60, false, false},
        {"marcador do no", 0, 60, 60, true, true},
        {"retangulo com marcador", 2, 30, 140, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        v->CopiarBuffer();
        ASSERT_EQ(TelaAtual(), limpa);
        if (c.modo == 4 || c.modo == 7)
            v->DefinirElastico3D(c.modo, -20.0f, 10.0f, 0.0f);
        else
            v->DefinirElastico(c.modo, 90, 70);
        v->NoCursor = c.comNoCursor ? v->Modelo->Geometria.Nos.No(1) : nullptr;
        const plat::Caneta caneta = tela.Pen;

        v->DesenharElastico(c.x, c.y);
        EXPECT_EQ(TelaAtual() != limpa, c.muda);
        EXPECT_EQ(BufferAtual(), buffer);
        EXPECT_EQ(tela.Pen, caneta);
        v->DesenharElastico(c.x, c.y);
        EXPECT_EQ(TelaAtual(), limpa);
        EXPECT_EQ(BufferAtual(), buffer);
    }
}

TEST_F(DesenhoTeste, EstadoEFormaDosElasticos) {
    Gravar();
    auto linhas = [&] { return telaGravada.DoTipo(TipoPrimitiva::Linha); };

    // Rectangle: solid while the pointer is right of the anchor, dotted once it crosses back.
    v->DefinirElastico(2, 100, 80);
    v->DesenharElastico(130, 100);
    v->DesenharElastico(99, 100);
    auto rets = telaGravada.DoTipo(TipoPrimitiva::Retangulo);
    ASSERT_EQ(rets.size(), 2u);
    EXPECT_EQ(rets[0].Pen.Style, plat::EstiloCaneta::Solid);
    EXPECT_EQ(rets[1].Pen.Style, plat::EstiloCaneta::Dot);
    EXPECT_EQ(rets[1].Pen.Mode, plat::ModoCaneta::NotXor);
    EXPECT_EQ(rets[1].Pen.Color, plat::clRed);
    EXPECT_EQ(rets[1].Brush.Style(), plat::EstiloPincel::Clear);
    EXPECT_EQ(rets[1].Pontos, (std::vector<plat::Ponto>{{100, 80}, {99, 100}}));
    EXPECT_EQ(v->Exibir->AtualX, 99);
    EXPECT_EQ(v->Exibir->ElasticoDesenhado, 1);

    // Polyline without polygon vertices: the anchor to the pointer only.
    telaGravada.Limpar();
    v->ModoSelecao = 0;
    v->NumVertices = 2;
    v->DefinirElastico(1, 5, 6);
    v->DesenharElastico(50, 60);
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas()[0].Pontos, (std::vector<plat::Ponto>{{5, 6}, {50, 60}}));
    EXPECT_EQ(linhas()[0].Pen.Style, plat::EstiloCaneta::Dot);
    // Fence: the sides between the vertices, then the anchor to the pointer.
    telaGravada.Limpar();
    v->ModoSelecao = 2;
    v->VerticesSelecao[0] = {1, 2};
    v->VerticesSelecao[1] = {5, 6};
    v->DesenharElastico(50, 60);
    ASSERT_EQ(linhas().size(), 2u);
    EXPECT_EQ(linhas()[0].Pontos, (std::vector<plat::Ponto>{{1, 2}, {5, 6}}));
    EXPECT_EQ(linhas()[1].Pontos, (std::vector<plat::Ponto>{{5, 6}, {50, 60}}));

    // Line from a model point: the model origin lands at the viewport centre (100, 75).
    telaGravada.Limpar();
    v->DefinirElastico3D(4, 0, 0, 0);
    EXPECT_EQ(v->Exibir->ElasticoDesenhado, 0);
    v->DesenharElastico(140, 20);
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas()[0].Pontos, (std::vector<plat::Ponto>{{100, 75}, {140, 20}}));
    EXPECT_FLOAT_EQ(v->Exibir->ElasticoFimX, 140.0f);
    EXPECT_FLOAT_EQ(v->Exibir->ElasticoFimY, 20.0f);

    // Orthogonal line: the end keeps the anchor's y when the move is mostly sideways.
    struct Orto {
        int x, y;
        plat::Ponto fim;
    };
    for (const Orto& o : {Orto{160, 90, {160, 75}}, Orto{110, 10, {100, 10}}, Orto{130, 105, {130, 75}}}) {
        telaGravada.Limpar();
        v->DefinirElastico3D(7, 0, 0, 0);
        v->DesenharElastico(o.x, o.y);
        ASSERT_EQ(linhas().size(), 1u);
        EXPECT_EQ(linhas()[0].Pontos, (std::vector<plat::Ponto>{{100, 75}, o.fim}));
        EXPECT_EQ(v->Exibir->AtualX, o.fim.X);
        EXPECT_EQ(v->Exibir->AtualY, o.fim.Y);
        EXPECT_FLOAT_EQ(v->Exibir->ElasticoFimX, float(o.fim.X));
        EXPECT_FLOAT_EQ(v->Exibir->ElasticoFimY, float(o.fim.Y));
    }

    // Snap marker: a silver exclusive-or ring around the node, two pixels wide.
    telaGravada.Limpar();
    v->DefinirElastico(0, 0, 0);
    CPonto* no = v->Modelo->Geometria.Nos.No(0);
    no->TelaX = 40.7f;
    no->TelaY = 30.2f;
    v->NoCursor = no;
    v->DesenharElastico(1, 1);
    const auto elipses = telaGravada.DoTipo(TipoPrimitiva::Elipse);
    ASSERT_EQ(elipses.size(), 1u);
    EXPECT_EQ(elipses[0].Pontos, (std::vector<plat::Ponto>{{35, 25}, {46, 36}}));
    EXPECT_EQ(elipses[0].Pen.Mode, plat::ModoCaneta::Xor);
    EXPECT_EQ(elipses[0].Pen.Width, 2);
    EXPECT_EQ(elipses[0].Pen.Color, plat::clSilver);
    EXPECT_EQ(elipses[0].Brush.Style(), plat::EstiloPincel::Clear);
    // The pen of the screen canvas is given back.
    EXPECT_EQ(telaGravada.Pen, plat::Caneta{});
}

// ---------------------------------------------------------------------------------------------
// Line clipper

// A viewport of 801 x 601 pixels (clip depth 8) drawing into a recorder.
class RecorteTeste : public DesenhoTeste {
protected:
    void SetUp() override {
        DesenhoTeste::SetUp();
        v->Redimensionar(0, 800, 0, 600);
        v->CanvasBuffer = &cena;
    }
    // Every recorded piece; each must lie inside the viewport.
    std::vector<plat::Primitiva> Pecas() const { return cena.DoTipo(TipoPrimitiva::Linha); }
    bool Dentro(const plat::Ponto& p) const {
        return p.X >= v->JanelaEsquerda && p.X <= v->JanelaDireita && p.Y >= v->JanelaTopo &&
               p.Y <= v->JanelaBase;
    }
};

TEST_F(RecorteTeste, PecasFicamNaJanelaParaSegmentosAleatorios) {
    ASSERT_EQ(v->ProfundidadeRecorte, 8);
    std::mt19937 gerador(20240613);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float especiais[] = {1e30f, -1e30f, 3.0e38f, -3.0e38f, 1e7f, -1e7f, inf, -inf, nan};
    std::uniform_real_distribution<float> perto(-1500.0f, 2300.0f);
    std::uniform_int_distribution<int> escolha(0, 11);
    auto coordenada = [&] {
        const int k = escolha(gerador);
        return k < int(std::size(especiais)) && escolha(gerador) < 3 ? especiais[k] : perto(gerador);
    };
    int desenhados = 0;
    for (int i = 0; i < 3000; ++i) {
        const float x1 = coordenada(), y1 = coordenada(), x2 = coordenada(), y2 = coordenada();
        SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " -> " << x2 << "," << y2);
        cena.Limpar();
        std::uint8_t regioes[2] = {CGfx3D::RegiaoNaoCalculada, CGfx3D::RegiaoNaoCalculada};
        v->RecortarLinha(x1, y1, x2, y2, regioes, 0, -1);
        EXPECT_EQ(regioes[0], v->RegiaoDoPonto(x1, y1));
        EXPECT_EQ(regioes[1], v->RegiaoDoPonto(x2, y2));
        const auto pecas = Pecas();
        // Subdivision work stays proportional to the depth: a few pieces per level.
        EXPECT_LE(pecas.size(), std::size_t(8 * CGfx3D::LimiteProfundidadeRecorte));
        for (const auto& p : pecas) {
            EXPECT_TRUE(Dentro(p.Pontos[0]) && Dentro(p.Pontos[1]));
        }
        const bool finito = std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
        if (!finito) {
            EXPECT_TRUE(pecas.empty());
        }
        if (regioes[0] == 0 && regioes[1] == 0) {
            ASSERT_EQ(pecas.size(), 1u);
            EXPECT_EQ(pecas[0].Pontos[0], (plat::Ponto{int(x1), int(y1)}));
            EXPECT_EQ(pecas[0].Pontos[1], (plat::Ponto{int(x2), int(y2)}));
        }
        if (regioes[0] & regioes[1]) {
            EXPECT_TRUE(pecas.empty());
        }
        desenhados += !pecas.empty();
    }
    EXPECT_GT(desenhados, 300); // the sample reaches the viewport often enough to mean something
}

TEST_F(RecorteTeste, SegmentosDeLongeDesenhamAParteInterna) {
    struct Caso {
        float x1, y1, x2, y2;
        int minX, maxX; // extent the pieces must reach along the row y = 300
    };
    const Caso casos[] = {
        {-1e6f, 300, 1e6f, 300, 0, 800},
        {-3.0e38f, 300, 400, 300, 0, 400},
        {400, 300, 1e30f, 300, 400, 800},
        {-50, 300, 850, 300, 0, 800},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.x1 << " -> " << c.x2);
        cena.Limpar();
        v->RecortarLinha(c.x1, c.y1, c.x2, c.y2);
        const auto pecas = Pecas();
        ASSERT_FALSE(pecas.empty());
        int menor = 1 << 30, maior = -(1 << 30);
        for (const auto& p : pecas) {
            for (const auto& q : p.Pontos) {
                EXPECT_TRUE(Dentro(q));
                EXPECT_EQ(q.Y, 300);
                menor = std::min(menor, q.X);
                maior = std::max(maior, q.X);
            }
        }
        // Down to the depth limit the pieces reach within a few pixels of the border.
        EXPECT_LE(menor, c.minX + 8);
        EXPECT_GE(maior, c.maxX - 8);
    }

    // Wholly on one side: nothing, and the outcodes tell the side.
    cena.Limpar();
    std::uint8_t regioes[2] = {CGfx3D::RegiaoNaoCalculada, CGfx3D::RegiaoNaoCalculada};
    v->RecortarLinha(-40, 10, -10, 900, regioes);
    EXPECT_TRUE(Pecas().empty());
    EXPECT_EQ(regioes[0], CGfx3D::RegiaoEsquerda);
    EXPECT_EQ(regioes[1], CGfx3D::RegiaoEsquerda | CGfx3D::RegiaoAbaixo);
}

TEST_F(RecorteTeste, ProfundidadeTemLimite) {
    // A base depth far beyond any sense, an inverted viewport (on which the halving of the
    // length never ends) and a caller's own maximum: every call ends, with a bounded drawing.
    v->ProfundidadeRecorte = 1'000'000'000;
    v->RecortarLinha(-1e30f, 300, 1e30f, 310);
    EXPECT_FALSE(Pecas().empty());
    EXPECT_LE(Pecas().size(), std::size_t(8 * CGfx3D::LimiteProfundidadeRecorte));
    for (const auto& p : Pecas())
        EXPECT_TRUE(Dentro(p.Pontos[0]) && Dentro(p.Pontos[1]));

    cena.Limpar();
    std::uint8_t regioes[2] = {CGfx3D::RegiaoNaoCalculada, CGfx3D::RegiaoNaoCalculada};
    v->RecortarLinha(-10, 300, 900, 310, regioes, 0, std::numeric_limits<int>::max());
    EXPECT_FALSE(Pecas().empty());
    EXPECT_LE(Pecas().size(), std::size_t(8 * CGfx3D::LimiteProfundidadeRecorte));

    cena.Limpar();
    v->JanelaEsquerda = 500;
    v->JanelaDireita = 100;
    v->ProfundidadeRecorte = 8;
    v->RecortarLinha(0, 300, 600, 300);
    EXPECT_TRUE(Pecas().empty());

    // A tiny viewport gives a negative base depth: the first level still draws what is inside.
    cena.Limpar();
    v->JanelaEsquerda = 0;
    v->JanelaDireita = 1;
    v->JanelaTopo = 0;
    v->JanelaBase = 1;
    v->ProfundidadeRecorte = -1;
    v->RecortarLinha(0.2f, 0.5f, 0.9f, 0.5f);
    EXPECT_EQ(Pecas().size(), 1u);
}
