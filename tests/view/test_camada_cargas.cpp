// The loads layer of the page "Ações" redrawn only where the picture changed: after each step
// a user takes (typed commands, picks, undo and redo, zoom, pan, the main window's options), the
// picture shown must equal, pixel for pixel, a redraw of the whole layer with the kept layer off.
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "C_CamadaCargas.h"
#include "C_Exibir.h"
#include "C_Carga.h"
#include "FormatarValor.h"
#include "F_Ferramentas.h"
#include "FormularioQt.h"
#include "HarnessComandos.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

class CamadaCargasTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        comprimento_ = UnidadeComprimentoAtual;
        forca_ = UnidadeForcaAtual;
        formato_ = FormatoValores();
        decimais_ = DecimaisValores();
        UnidadeComprimentoAtual = UNID_CM;
        v->Pagina = CGfx3D::PaginaAcoes;
        v->IniciarDesfazer();
        Frm_Ferramentas = &form;
        // An elevation turned a little, so arrows along every axis show.
        v->MatrizVista.DefinirVista(CGfx3D::EscalaDaMatriz(v->Escala), -1.2f, 0.0f, 0.35f);
        v->clFundo = 0xFFFFFF, v->clBarra = 0x808080, v->clSelect = 0x0000FF, v->clPonto = 0x000000;
        v->clBarraTxt = 0x404040, v->clPontoTxt = 0x400040, v->clConcentrada = 0x008000;
        v->clEixoX = 0x0000F0, v->clEixoY = 0x00C000, v->clEixoZ = 0xF00000;
        v->Exibir->ValorCC = 1;
        v->Exibir->ValorCD = 1;
        // A plane frame of two bays and two storeys: columns then beams.
        for (float x : {-250.0f, 0.0f, 250.0f}) {
            Barra(x, 0, -200, x, 0, 0, TIPO_PORTICO_ESPACIAL);
            Barra(x, 0, 0, x, 0, 200, TIPO_PORTICO_ESPACIAL);
        }
        for (float z : {0.0f, 200.0f})
            for (float x : {-250.0f, 0.0f})
                Barra(x, 0, z, x + 250, 0, z, TIPO_PORTICO_ESPACIAL);
        std::vector<CLinha*> vigas, colunas;
        for (int i = 0; i < 4; ++i)
            vigas.push_back(Viga(i));
        for (int i = 0; i < 6; ++i)
            colunas.push_back(Coluna(i));
        C().AdicionarEstado("B");
        // Neighbouring loads overlap: labels over arrows of the next bar, arrows over nodes.
        for (CLinha* b : vigas)
            ASSERT_TRUE(C().Distribuidas.AdicionarForca(-3, -1, EIXO_GRAVIDADE, 4, 0, b));
        ASSERT_TRUE(C().Distribuidas.AdicionarForca(2, 0, EIXO_GLOBAL_X, 1, 0, colunas[0]));
        ASSERT_TRUE(C().Distribuidas.AdicionarForca(1.5, 0, EIXO_LOCAL_Y, 1, 0, colunas[3]));
        C().Distribuidas.AdicionarMomento(0.5, vigas[3], false, 0);
        ASSERT_TRUE(C().Distribuidas.AdicionarForca(4, 0, EIXO_GRAVIDADE, 1, 1, vigas[0]));
        Nodal(vigas[2]->NoInicial, 0, {5, 0, -10, 0, 2, 0});
        Nodal(vigas[3]->NoFinal, 0, {0, 3, -10, 1, 0, 0});
        Nodal(vigas[1]->NoFinal, 1, {0, 0, -7, 0, 0, 0});
        Desenhar();
    }
    void TearDown() override {
        Frm_Ferramentas = nullptr;
        HarnessComandos::TearDown();
        UnidadeComprimentoAtual = comprimento_;
        UnidadeForcaAtual = forca_;
        DefinirFormatoValores(formato_, decimais_);
    }

    // Looked up at each use: an undo puts new bars and nodes in the model.
    CLinha* Coluna(int i) { return Geo().Barras.Barra(i); }
    CLinha* Viga(int i) { return Geo().Barras.Barra(6 + i); }
    CCarregamentos& C() { return v->Modelo->Carregamentos; }
    void Nodal(CPonto* no, int estado, std::array<float, 6> valores) {
        auto* c = new CCConcentrada(no);
        std::copy(valores.begin(), valores.begin() + 3, c->F);
        std::copy(valores.begin() + 3, valores.end(), c->M);
        c->Estado = estado;
        c->Numero = C().Concentradas.Add(c);
    }
    int NumeroCargas() { return C().Concentradas.Count() + C().Distribuidas.Count(); }
    // A window dragged around a model point.
    ItemRoteiro Janela(const CPonto& no, int folga = 6) {
        const auto [x, y] = Pixel(no.X, no.Y, no.Z);
        return Arrastar(x - folga, y - folga, x + folga, y + folga);
    }
    ItemRoteiro JanelaBarra(const CLinha& b) {
        const auto [x1, y1] = Pixel(b.NoInicial->X, b.NoInicial->Y, b.NoInicial->Z);
        const auto [x2, y2] = Pixel(b.NoFinal->X, b.NoFinal->Y, b.NoFinal->Z);
        return Arrastar(std::min(x1, x2) - 3, std::min(y1, y2) - 3, std::max(x1, x2) + 3, std::max(y1, y2) + 3);
    }
    void ProximoFormulario(std::function<void(TFrm_Ferramentas&)> preencher) {
        ui.ResponderModal(plat::PassoDialogo([this, preencher](QDialog&) {
            if (preencher) preencher(form);
            return static_cast<int>(plat::IDOK);
        }));
    }
    // The picture shown must be what a full drawing of the layer shows, in the box the view
    // copies its picture to. The canvas around that box is the harness's: the view never fills
    // it, and the rubber band and the node marker, drawn over the screen in XOR after each copy,
    // flip there at every redraw.
    void ConferirComDesenhoCompleto(const std::string& passo) {
        const QImage mostrado = Tela().copy();
        v->CacheCargas = false;
        v->Redesenhar();
        v->CacheCargas = true;
        const QImage completo = Tela().copy();
        ASSERT_EQ(mostrado.size(), completo.size()) << passo;
        const QRect copiada(QPoint(v->JanelaEsquerda, v->JanelaTopo), QPoint(v->JanelaDireita, v->JanelaBase));
        const QRect caixa = copiada & mostrado.rect();
        ASSERT_GE(caixa.width(), v->JanelaDireita - v->JanelaEsquerda) << passo;
        ASSERT_GE(caixa.height(), v->JanelaBase - v->JanelaTopo) << passo;
        int diferentes = 0, x0 = -1, y0 = -1;
        for (int y = caixa.top(); y <= caixa.bottom(); ++y)
            for (int x = caixa.left(); x <= caixa.right(); ++x)
                if (mostrado.pixel(x, y) != completo.pixel(x, y) && diferentes++ == 0) x0 = x, y0 = y;
        EXPECT_EQ(diferentes, 0) << passo << ": the first at (" << x0 << ", " << y0 << ")";
    }
    ItemRoteiro Conferir(std::string passo) {
        return Tarefa([this, passo] { ConferirComDesenhoCompleto(passo); });
    }

    TFrm_Ferramentas form;
    std::int16_t comprimento_ = UNID_CM, forca_ = UNID_KGF;
    std::string formato_;
    int decimais_ = 2;
};

TEST_F(CamadaCargasTeste, CadaPassoMostraOQueODesenhoCompletoMostra) {
    struct Passo {
        std::string nome;
        std::function<void()> executar;
        bool parcial; // the kept layer must have served it, not drawn the whole
    };
    // The top right node carries a nodal load; the middle one at the first floor none.
    const auto topo = [&] { return Viga(3)->NoFinal; };
    const auto meio = [&] { return Viga(0)->NoFinal; };
    const std::vector<Passo> passos = {
        {"nothing changed", [&] { Desenhar(); }, true},
        {"CC on a loaded node",
         [&] {
             ProximoFormulario([](TFrm_Ferramentas& f) { f.Digitar("Edt_FY", "4"); });
             const int antes = NumeroCargas();
             Executar({"CC", Janela(*topo()), Conferir("CC's pick"), "ENTER"});
             EXPECT_EQ(NumeroCargas(), antes);
         },
         true},
        {"CC on a node without load",
         [&] {
             ProximoFormulario([](TFrm_Ferramentas& f) { f.Digitar("Edt_FZ", "-10"); });
             const int antes = NumeroCargas();
             Executar({"CC", Janela(*meio()), "ENTER"});
             EXPECT_EQ(NumeroCargas(), antes + 1);
         },
         true},
        {"CD on one beam",
         [&] {
             ProximoFormulario([](TFrm_Ferramentas& f) {
                 f.Clicar("rb_gg");
                 f.Digitar("Edt_F0", "5");
             });
             Executar({"CD", JanelaBarra(*Viga(1)), Conferir("CD's pick"), "ENTER"});
         },
         true},
        {"a pick cancelled", [&] { Executar({"CC", JanelaBarra(*Viga(2)), Conferir("the pick"), Esc()}); }, true},
        {"ERASE of the loads on one beam",
         [&] {
             ProximoFormulario([](TFrm_Ferramentas& f) { f.Clicar("btn_todas"); });
             const int antes = NumeroCargas();
             Executar({"ERASE", JanelaBarra(*Viga(3)), "ENTER"});
             EXPECT_LT(NumeroCargas(), antes);
         },
         true},
        {"UNDO", [&] { Executar({"UNDO"}); }, true},
        {"REDO: the loads go without a pick",
         [&] {
             const int antes = NumeroCargas();
             Executar({"REDO"});
             EXPECT_LT(NumeroCargas(), antes);
         },
         true},
        {"UNDO again", [&] { Executar({"UNDO"}); }, true},
        {"MOVE of a loaded bar",
         [&] {
             // Geometry commands: typed on their page, the loads page drawn after.
             v->Pagina = CGfx3D::PaginaGeometria;
             Desenhar();
             Executar({"MOVE", JanelaBarra(*Coluna(3)), "ENTER", "0,0,0", "30,0,40"});
             v->Pagina = CGfx3D::PaginaAcoes;
             EXPECT_FLOAT_EQ(Coluna(3)->NoFinal->Z, 240);
             Desenhar();
         },
         true},
        {"STRETCH of a loaded node",
         [&] {
             v->Pagina = CGfx3D::PaginaGeometria;
             Desenhar();
             Executar({"STRETCH", Janela(*topo()), "ENTER", "0,0,0", "0,0,40"});
             v->Pagina = CGfx3D::PaginaAcoes;
             EXPECT_FLOAT_EQ(topo()->Z, 240);
             Desenhar();
         },
         true},
        {"UNDO of the STRETCH", [&] { Executar({"UNDO"}); }, true},
        {"a beam hidden", [&] { Executar({"ESCONDER", JanelaBarra(*Viga(2)), "ENTER"}); }, true},
        {"the bars shown again", [&] { Executar({"SHOWLINES"}); }, true},
        {"a layer hidden",
         [&] {
             CLayer* layer = Geo().Layers.Adicionar("oculto");
             Viga(0)->Layer = layer;
             Coluna(1)->Layer = layer;
             layer->Visivel = false;
             Desenhar();
         },
         true},
        {"the other state",
         [&] {
             C().SetEstadoAtual(1);
             Desenhar();
         },
         false},
        {"back to the first state",
         [&] {
             C().SetEstadoAtual(0);
             Desenhar();
         },
         false},
        {"zoom in", [&] { Executar({"ZIN"}); }, false},
        {"pan", [&] { Executar({ArrastarMeio(400, 300, 430, 280)}); }, false},
        {"values off",
         [&] {
             v->Exibir->ValorCD = 0;
             v->Exibir->ValorCC = 0;
             Desenhar();
         },
         false},
        {"CC with the values off",
         [&] {
             ProximoFormulario([](TFrm_Ferramentas& f) { f.Digitar("Edt_MZ", "3"); });
             Executar({"CC", Janela(*meio()), "ENTER"});
         },
         true},
        {"lengths in metres",
         [&] {
             UnidadeComprimentoAtual = UNID_M;
             Desenhar();
         },
         false},
        {"values on again",
         [&] {
             v->Exibir->ValorCD = 1;
             v->Exibir->ValorCC = 1;
             Desenhar();
         },
         false},
        // Each input of the drawing that no step above varies, alone.
        {"a direction's colour",
         [&] {
             v->clEixoZ = 0x8000F0;
             Desenhar();
         },
         false},
        {"the nodal loads' colour",
         [&] {
             v->clConcentrada = 0x00A0A0;
             Desenhar();
         },
         false},
        {"no decimal places: 0.5 in powers of ten",
         [&] {
             DefinirFormatoValores(FormatoValores(), 0);
             Desenhar();
         },
         false},
        {"the number format",
         [&] {
             DefinirFormatoValores("0.000", DecimaisValores());
             Desenhar();
         },
         false},
        {"forces in kN",
         [&] {
             UnidadeForcaAtual = UNID_KN;
             Desenhar();
         },
         false},
        {"texts off",
         [&] {
             v->Exibir->DesenharTextos = 0;
             Desenhar();
         },
         false},
        {"texts on again",
         [&] {
             v->Exibir->DesenharTextos = 1;
             Desenhar();
         },
         false},
        {"a larger font",
         [&] {
             v->Exibir->Fonte.Size += 4;
             Desenhar();
         },
         false},
        {"the window resized",
         [&] {
             v->Redimensionar(0, Largura - 60, 0, Altura - 40);
             Desenhar();
         },
         false},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        p.executar();
        ASSERT_NE(v->CamadaCargas(), nullptr);
        if (p.parcial) {
            EXPECT_FALSE(v->CamadaCargas()->UltimaCompleta());
        }
        ConferirComDesenhoCompleto(p.nome);
    }
}

// Each switch of the display options turned over alone with the loads page shown, as the main
// window's buttons and forms turn it, and back: the harness compares each drawing of the kept
// layer with a full one, so a switch the loads' drawing reads outside its record fails here.
TEST_F(CamadaCargasTeste, CadaOpcaoDeExibirMudadaSozinha) {
    ConferirCamadaCargas = true; // the check this test rests on, whatever the environment says
    const struct {
        const char* nome;
        std::uint8_t CExibir::*campo;
    } opcoes[] = {
        {"Combinadas", &CExibir::Combinadas},
        {"VigasMistas", &CExibir::VigasMistas},
        {"Descontinuidades", &CExibir::Descontinuidades},
        {"NosSR", &CExibir::NosSR},
        {"Coordenadas", &CExibir::Coordenadas},
        {"Eixos", &CExibir::Eixos},
        {"EixosLocais", &CExibir::EixosLocais},
        {"Travamento", &CExibir::Travamento},
        {"NumNos", &CExibir::NumNos},
        {"NumBarras", &CExibir::NumBarras},
        {"NumLig", &CExibir::NumLig},
        {"TipoBarras", &CExibir::TipoBarras},
        {"Nomes", &CExibir::Nomes},
        {"MarcaPontos", &CExibir::MarcaPontos},
        {"ExibirDR", &CExibir::ExibirDR},
        {"Sombra", &CExibir::Sombra},
        {"Vinculos", &CExibir::Vinculos},
        {"EcoMensagens", &CExibir::EcoMensagens},
        {"ValorCC", &CExibir::ValorCC},
        {"ValorCD", &CExibir::ValorCD},
        {"NomePerfil", &CExibir::NomePerfil},
        {"ExibirSecao", &CExibir::ExibirSecao},
        {"PercentualDim", &CExibir::PercentualDim},
        {"DimCor", &CExibir::DimCor},
        {"DimPerc", &CExibir::DimPerc},
        {"PercentualLig", &CExibir::PercentualLig},
        {"CorLig", &CExibir::CorLig},
        {"Deformada", &CExibir::Deformada},
        {"AbrirModoAntigo", &CExibir::AbrirModoAntigo},
        {"Backup", &CExibir::Backup},
        {"ExibirDiagramas", &CExibir::ExibirDiagramas},
        {"ValoresDiagramas", &CExibir::ValoresDiagramas},
        {"ExibirRelatorio", &CExibir::ExibirRelatorio},
        {"VerificarFlecha", &CExibir::VerificarFlecha},
        {"ExibirValoresDosDiagramasPequenos", &CExibir::ExibirValoresDosDiagramasPequenos},
        {"DesenharDiagramaPlanoTela", &CExibir::DesenharDiagramaPlanoTela},
        {"DesenharDeformadaIgnorandoLayersInvisiveis", &CExibir::DesenharDeformadaIgnorandoLayersInvisiveis},
        {"DesenharTextos", &CExibir::DesenharTextos},
    };
    for (const auto& o : opcoes) {
        SCOPED_TRACE(o.nome);
        std::uint8_t& campo = (*v->Exibir).*o.campo;
        const std::uint8_t antes = campo;
        const int conferidas = CamadasConferidas;
        campo = antes ? 0 : 1;
        Desenhar();
        campo = antes;
        Desenhar();
        EXPECT_EQ(CamadasConferidas, conferidas + 2);
    }
}

} // namespace
