// Undo and redo snapshots: round trip of every kind of entity, measured by the snapshot and
// by the project file, the list limits and button flags, names within one millisecond,
// damaged files refused without touching the model, and snapshots read back in other units.
#include <QTableWidget>
#include <QVariant>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "../platform/AplicacaoTeste.h"
#include "Arquivos.h"
#include "C_Carga.h"
#include "C_Eixo.h"
#include "C_Layer.h"
#include "C_Ligacao.h"
#include "C_ListaVistas.h"
#include "C_VigaMista.h"
#include "c_ListaGrupos.h"
#include "c_ListaPilares1.h"
#include "Gfx3DTeste.h"
#include "HarnessComandos.h"
#include "U_unidades.h"

namespace fs = std::filesystem;

namespace {

class RelogioParado : public plat::Relogio {
public:
    explicit RelogioParado(std::int64_t ms) : ms_(ms) {}
    std::int64_t MilissegundosDoDia() override { return ms_; }
    std::int64_t MilissegundosEpoca() override { return ms_; }

private:
    std::int64_t ms_;
};

// Everything a snapshot of the view's model holds, as the bytes of one.
std::string RetratoDe(CGfx3D& v, const std::string& pasta) {
    const std::string caminho = pasta + "/retrato.bin";
    EXPECT_TRUE(v.GravarInstantaneo(caminho));
    std::string dados;
    EXPECT_TRUE(plat::LerArquivoInteiro(caminho, dados));
    plat::ApagarArquivo(caminho);
    return dados;
}

class DesfazerTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        comprimento_ = UnidadeComprimentoAtual;
        forca_ = UnidadeForcaAtual;
        NovaVista();
    }
    // A view with an empty model, its messages recorded, its undo started.
    void NovaVista() {
        v.reset();
        v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
        v->OnMensagemGfx = [this](const std::string& nome, const void* arg) -> int {
            if (nome == "UNDO_HABILITAR") botoes.push_back(*static_cast<const std::uint8_t*>(arg));
            if (nome == "BOTAO_SALVAR") salvar.push_back(*static_cast<const std::uint8_t*>(arg));
            if (nome == "SETAR_CMB_INDEX") indiceCombinada = static_cast<const char*>(arg);
            if (nome == "UPDATE_IHM") ++atualizacoes;
            if (nome == "PEGAR_CMB_INDEX") return 1;
            if (nome == "PLANILHA_VISIVEL") return planilhaVisivel;
            return 0;
        };
        v->IniciarDesfazer();
    }
    void TearDown() override {
        v.reset();
        plat::DefinirRelogio(nullptr);
        UnidadeComprimentoAtual = comprimento_;
        UnidadeForcaAtual = forca_;
        Gfx3DTeste::TearDown();
    }

    CModelo& M() { return *v->Modelo; }
    CGeometria& G() { return v->Modelo->Geometria; }

    // Everything a snapshot holds, as the bytes of one.
    std::string Retrato() { return RetratoDe(*v, raiz); }

    // A model with every kind of entity and the odd fields set.
    void MontarModelo() {
        CListaLinhas& barras = G().Barras;
        G().Layers.Adicionar("Cobertura")->Cor = 0x00FF00;
        ASSERT_EQ(barras.AdicionarBarraCoordenadas(0, 0, 0, 250, 0, 0), 0);
        ASSERT_EQ(barras.AdicionarBarraCoordenadas(250, 0, 0, 250, 0, 300), 1);
        CLinha* b0 = barras.Barra(0);
        CLinha* b1 = barras.Barra(1);
        b1->Layer = G().Layers.Layer(1);
        b0->Tipo = 4;
        b0->DefinirNome("V1");
        b0->Liberacoes[4] = b0->Liberacoes[11] = true;
        b0->SemiRigidezFinal = 0.5f;
        b0->DeltaT = 15;
        b0->TemperaturaIsolada = 1;
        b0->IdCombinada = 77;
        b0->MarcaCombinada = 0;
        std::strcpy(b0->Dimensionamento->Perfil, "W 200 x 15");
        b0->Dimensionamento->Area = 19.4f;
        b0->Dimensionamento->Iy = 1305;
        b0->Dimensionamento->Biblioteca3[51] = 0xAB;
        S_EsforcosCombinacao e{};
        e.NMax = 12;
        e.Biblioteca[0] = 9;
        b0->EsforcosCombinacoes = {e, e};
        b0->EsforcosCombinacoes[1].Mz = -3;
        barras.Combinadas = {b0->Id, 77};

        CPonto* n0 = G().Nos.No(0);
        n0->Restricoes[0] = n0->Restricoes[5] = 1;
        n0->Molas[1] = 50;
        n0->Cedimentos[2] = -0.5f;
        n0->TravamentoLateral = true;
        n0->TravadoZ = true;
        n0->MarcaAnalise = 1;

        ASSERT_EQ(G().Eixos.AdicionarEixo(EixoParaleloX, 0, 100, 0), 0);
        CEixo* eixo = G().Eixos.Eixo(0);
        eixo->DefinirNome("A");
        eixo->PalavraReservaA = 5;
        eixo->Marca = 3;
        eixo->SetLayer(G().Layers.Layer(1));

        CCarregamentos& c = M().Carregamentos;
        ASSERT_EQ(c.AdicionarEstado("Vento"), 1);
        ASSERT_EQ(c.AdicionarEstado(std::string(199, 'n')), 2);
        ASSERT_TRUE(c.Distribuidas.AdicionarForca(-2, -3, EIXO_GLOBAL_Z, 4, 1, b0));
        c.Distribuidas.Carga(0)->PalavrasReserva[7] = 42;
        c.Distribuidas.AdicionarMomento(7, b1, true);
        auto* p = new CCConcentrada(G().Nos.No(2));
        p->F[2] = -1000;
        p->M[0] = 100;
        p->Estado = 1;
        c.Concentradas.Add(p);
    }

    // MontarModelo, and the kinds it lacks, each with the fields its project block keeps set
    // off their defaults: base-entity fields, design groups, columns, a composite beam, a
    // connection, a combination, the temperature state, the bars' opaque data, the pressure.
    void MontarModeloCompleto() {
        MontarModelo();
        if (HasFatalFailure()) return;
        CListaLinhas& barras = G().Barras;
        CLinha* b0 = barras.Barra(0);
        CLinha* b1 = barras.Barra(1);
        b0->Reservado = 3;
        b0->DadosExtras = {1, 2, 3, 250};
        b0->CoeficienteDilatacao = 1.2e-5f;
        b1->Aux = 8;
        b1->Habilitado = false;
        G().Layers.Layer(1)->TipoLinha = 2;
        G().Layers.Layer(1)->Preenchimento = 5;
        G().Layers.Layer(1)->Aux = 4;
        G().Eixos.Eixo(0)->Visivel = false;
        M().Carregamentos.Concentradas.Carga(0)->Aux = 6;
        M().Carregamentos.Distribuidas.Carga(0)->Visivel = false;

        CGrupo* grupo = M().Grupos.Adicionar("Vigas");
        grupo->Marcador = 1;
        grupo->Aux = 2;
        b0->IdGrupo = grupo->Id;
        CPilar1* pilar = M().Pilares.Adicionar("P1");
        pilar->DirecaoB1B2 = 1;
        pilar->AdicionarNo(G().Nos.No(1)->Id)->Valor = 7;
        pilar->AdicionarNo(G().Nos.No(2)->Id)->Razao = 0.5f;
        auto viga = std::make_unique<CVM>(5);
        viga->Dados->Vao = 2.5f;
        viga->Visivel = 1;
        viga->Arquivo = {'[', 'V', ']'};
        b1->IdVigaMista = 5;
        barras.VigasMistas.push_back(std::move(viga));

        auto* ligacao = new CLigacao();
        ligacao->Barras[0] = b0;
        ligacao->Barras[1] = b1;
        ligacao->NoCentral = G().Nos.No(1);
        ligacao->Familia = 1;
        ligacao->Registro.Tipo = 2;
        ligacao->Registro.Opcao = 3;
        ligacao->Registro.Variante = 1;
        ligacao->Registro.Acos = {{"Chapa", "A36", 250, 400}};
        ligacao->Registro.Dados.Add("parafuso=M16");
        ligacao->Aux = 9;
        G().Ligacoes.Adicionar(ligacao);

        S_Combinacao* c = M().Combinacoes.Adicionar("ELU1");
        c->Ativo[0] = c->Ativo[1] = true;
        c->Gama[1] = 1.4f;
        M().Opcoes.EstadoTemperatura = 1;
        M().PressaoDinamica = 0.0123;

        auto* vista = new CVista2();
        vista->Nome = "Fachada";
        vista->Escala = 2;
        vista->Fator = 0.5f;
        vista->OrigemX = 120;
        vista->OrigemY = -40;
        vista->Matriz[0][1] = 0.25f;
        vista->Barras = {b1->Id};
        vista->Aux = 3;
        G().Vistas.Add(vista);
    }

    // Every field of every kind that MontarModeloCompleto set, changed in place, and entities
    // added to each list.
    void AlterarTudo() {
        CListaLinhas& barras = G().Barras;
        for (CEntidade* e : G().Nos) {
            auto* n = static_cast<CPonto*>(e);
            n->X += 1;
            n->Y -= 2;
            n->Z += 3;
            n->Restricoes[2] = 1 - n->Restricoes[2];
            n->Molas[4] += 9;
            n->Cedimentos[0] -= 1;
            n->TravamentoLateral = !n->TravamentoLateral;
            n->TravadoY = !n->TravadoY;
            n->TravadoZ = !n->TravadoZ;
            n->MarcaAnalise = 1 - n->MarcaAnalise;
            n->Habilitado = !n->Habilitado;
            n->Aux += 5;
        }
        for (CEntidade* e : barras) {
            auto* b = static_cast<CLinha*>(e);
            b->Layer = G().Layers.Layer(0);
            b->Tipo = 1;
            b->DefinirNome("X9");
            for (bool& l : b->Liberacoes)
                l = !l;
            b->ModuloElasticidade *= 2;
            b->ModuloCisalhamento *= 3;
            b->CoeficienteDilatacao += 1;
            b->Poisson = 0.1f;
            b->SemiRigidezInicial = 0.25f;
            b->SemiRigidezFinal = 0.75f;
            b->DeltaT = -30;
            b->TemperaturaIsolada = 1 - b->TemperaturaIsolada;
            b->IdCombinada = 99;
            b->MarcaCombinada = 4;
            b->IdVigaMista = -1;
            b->IdGrupo = -1;
            b->Reservado = 11;
            b->DadosExtras = {9};
            std::strcpy(b->Dimensionamento->Perfil, "U 100");
            b->Dimensionamento->Area = 3;
            b->Dimensionamento->Biblioteca3[0] ^= 0x5A;
            b->EsforcosCombinacoes.assign(3, S_EsforcosCombinacao{});
            b->Aux += 1;
            b->Visivel = !b->Visivel;
            b->Habilitado = !b->Habilitado;
        }
        barras.Combinadas = {1, 2, 3};
        for (CEntidade* e : G().Layers) {
            auto* l = static_cast<CLayer*>(e);
            l->Nome += "x";
            l->Cor ^= 0xFF;
            l->TipoLinha = 4;
            l->Preenchimento = 1;
            l->Protegido = !l->Protegido;
            l->Visivel = !l->Visivel;
            l->Aux += 1;
        }
        for (CEntidade* e : G().Eixos) {
            auto* eixo = static_cast<CEixo*>(e);
            eixo->DefinirNome("Z");
            eixo->Tipo = EixoParaleloY;
            eixo->Posicao[0] += 10;
            eixo->Posicao[2] -= 10;
            eixo->SetLayer(G().Layers.Layer(0));
            eixo->Habilitado = !eixo->Habilitado;
            eixo->Aux += 1;
        }
        CCarregamentos& c = M().Carregamentos;
        c.NomesEstados[1] = "Outro";
        c.AdicionarEstado("Novo");
        for (CEntidade* e : c.Distribuidas) {
            auto* d = static_cast<CCDistribuida*>(e);
            d->Barra = barras.Barra(1);
            d->Estado = 2;
            d->Forma = 1;
            d->DeForca = !d->DeForca;
            d->Qi += 1;
            d->Qf -= 1;
            d->Eixo = EIXO_GLOBAL_X;
            d->Visivel = !d->Visivel;
        }
        for (CEntidade* e : c.Concentradas) {
            auto* p = static_cast<CCConcentrada*>(e);
            p->No = G().Nos.No(0);
            p->Estado = 2;
            p->F[0] += 5;
            p->M[2] -= 5;
            p->Aux += 1;
            p->Habilitado = !p->Habilitado;
        }
        for (CEntidade* e : M().Grupos) {
            auto* g = static_cast<CGrupo*>(e);
            g->Nome = "Outro";
            g->Marcador = 0;
            g->Aux += 1;
            g->Visivel = !g->Visivel;
        }
        for (CEntidade* e : M().Pilares) {
            auto* p = static_cast<CPilar1*>(e);
            p->Nome = "P9";
            p->DirecaoB1B2 = 0;
            p->Nos.pop_back();
            p->Nos[0]->Valor = 1;
            p->Aux += 1;
            p->Habilitado = !p->Habilitado;
        }
        for (auto& viga : barras.VigasMistas) {
            viga->Dados->Vao = 9;
            viga->Visivel = 0;
            viga->Bloqueada = 1;
            viga->Inconsistente = 1;
            viga->Arquivo.clear();
        }
        for (CEntidade* e : G().Ligacoes) {
            auto* l = static_cast<CLigacao*>(e);
            l->Barras[0] = barras.Barra(1);
            l->Barras[1] = nullptr;
            l->NoCentral = G().Nos.No(2);
            l->Familia = 2;
            l->Registro.Tipo = 7;
            l->Registro.Opcao = 0;
            l->Registro.Variante = 2;
            l->Registro.Acos.clear();
            l->Registro.Dados.Clear();
            l->Aux += 1;
            l->Visivel = !l->Visivel;
        }
        for (int i = 0; i < M().Combinacoes.Count(); ++i) {
            S_Combinacao* comb = M().Combinacoes.Combinacao(i);
            comb->Nome[0] = 'Z';
            comb->Ativo[0] = !comb->Ativo[0];
            comb->Gama[1] += 1;
            comb->Psi0[0] += 1;
        }
        M().Opcoes.EstadoTemperatura = 0;
        M().PressaoDinamica = 1;
        for (CEntidade* e : G().Vistas) {
            auto* w = static_cast<CVista2*>(e);
            w->Nome = "Outra";
            w->Escala = 1;
            w->Fator = 3;
            w->OrigemY = 0;
            w->Matriz[2][2] = -1;
            w->Barras.clear();
            w->Aux += 1;
        }

        // One more of each kind, which undo must take away again.
        barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 700, 0);
        G().Eixos.AdicionarEixo(EixoParaleloX, 0, 900, 0);
        c.Distribuidas.AdicionarForca(-1, -1, EIXO_GLOBAL_Z, 1, 0, barras.Barra(2));
        c.Concentradas.Add(new CCConcentrada(G().Nos.No(3)));
        M().Grupos.Adicionar("Novo");
        M().Pilares.Adicionar("Novo");
        barras.VigasMistas.push_back(std::make_unique<CVM>(8));
        auto* ligacao = new CLigacao();
        ligacao->Barras[0] = barras.Barra(2);
        ligacao->NoCentral = G().Nos.No(3);
        G().Ligacoes.Adicionar(ligacao);
        M().Combinacoes.Adicionar("Nova");
        auto* vista = new CVista2();
        vista->Nome = "Nova";
        G().Vistas.Add(vista);
    }

    // Every list emptied: undo makes each entity anew from what the snapshot holds alone.
    void ApagarTudo() {
        M().Carregamentos.Limpar();
        G().Limpar();
        M().Grupos.Limpar();
        M().Pilares.Limpar();
        M().Combinacoes.Limpar();
        G().Barras.VigasMistas.clear();
        M().PressaoDinamica = 0;
    }

    std::unique_ptr<CGfx3D> v;
    std::vector<std::uint8_t> botoes, salvar;
    std::string indiceCombinada;
    int atualizacoes = 0;
    int planilhaVisivel = 0;
    RelogioParado relogio{4321}; // outlives the view: TearDown restores the clock after it

private:
    std::int16_t comprimento_ = 1, forca_ = 256;
};

int ArquivosDesfazer(const std::string& pasta) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(plat::CaminhoNativo(pasta)))
        if (e.path().filename().string().starts_with("_")) ++n;
    return n;
}

} // namespace

TEST_F(DesfazerTeste, DesfazerERefazerDevolvemCadaEntidade) {
    MontarModelo();
    const std::string inicial = Retrato();
    G().Nos.No(1)->Selecionado = true; // stored, but undo leaves everything unselected
    v->SalvarDesfazer();
    G().Nos.No(1)->Selecionado = false;

    // A change of every kind: moved, added and removed entities, renamed states.
    CListaLinhas& barras = G().Barras;
    G().Nos.No(0)->X = -10;
    barras.Barra(0)->Dimensionamento->Area = 1;
    barras.Barra(0)->EsforcosCombinacoes.clear();
    barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 500, 0);
    barras.AdicionarBarraCoordenadas(0, 500, 0, 0, 900, 0);
    barras.Combinadas.clear();
    G().Eixos.AdicionarEixo(EixoParaleloY, 40, 0, 0);
    M().Carregamentos.NomesEstados[1] = "Sobrecarga";
    M().Carregamentos.Distribuidas.AdicionarForca(-1, -1, EIXO_GLOBAL_Z, 1, 0, barras.Barra(3));
    M().Carregamentos.Concentradas.Add(new CCConcentrada(G().Nos.No(4)));
    const int nosDepois = G().Nos.Count();
    const std::string alterado = Retrato();

    EXPECT_TRUE(v->Desfazer());
    EXPECT_EQ(Retrato(), inicial);
    EXPECT_EQ(G().Nos.Count(), 3);
    EXPECT_EQ(G().Barras.Count(), 2);
    EXPECT_EQ(M().Carregamentos.NomeEstado(2), std::string(199, 'n'));
    EXPECT_EQ(indiceCombinada, "1");
    EXPECT_FALSE(v->Alterado()); // the flag the snapshot holds
    EXPECT_GT(atualizacoes, 0);
    for (CEntidade* n : G().Nos)
        EXPECT_FALSE(n->Selecionado);

    EXPECT_TRUE(v->Refazer());
    EXPECT_EQ(G().Nos.Count(), nosDepois);
    EXPECT_EQ(Retrato(), alterado);
    EXPECT_TRUE(v->Alterado());
}

// A deleted bar comes back in its own group, and no bar takes the group of the bar whose
// place it took.
TEST_F(DesfazerTeste, BarraExcluidaVoltaComSeuGrupoEAOutraMantemOSeu) {
    CListaLinhas& barras = G().Barras;
    barras.AdicionarBarraCoordenadas(0, 0, 0, 100, 0, 0);
    barras.AdicionarBarraCoordenadas(100, 0, 0, 200, 0, 0);
    barras.Barra(0)->IdGrupo = 11;
    barras.Barra(1)->IdGrupo = 22;
    const std::int32_t id0 = barras.Barra(0)->Id;
    v->SalvarDesfazer();
    barras.Excluir(0);
    v->Desfazer();
    ASSERT_EQ(barras.Count(), 2);
    EXPECT_EQ(barras.Barra(0)->Id, id0);
    EXPECT_EQ(barras.Barra(0)->IdGrupo, 11);
    EXPECT_EQ(barras.Barra(1)->IdGrupo, 22);
}

// The project file is the measure of what undo must give back: saved before a change and
// again after its undo, it is the same byte for byte. A field that an entity's block keeps
// but the snapshot forgets shows here, whether the change edited every entity in place or
// removed them all (undo then makes them anew from the snapshot alone).
TEST_F(DesfazerTeste, ProjetoDesfeitoIgualAoSalvoAntes) {
    const std::pair<const char*, std::function<void()>> alteracoes[] = {
        {"alterado", [this] { AlterarTudo(); }},
        {"apagado", [this] { ApagarTudo(); }},
    };
    const std::string projeto = raiz + "/completo.bw3";
    const auto salvo = [&] {
        EXPECT_TRUE(v->SalvarNativo(projeto));
        std::string bytes;
        EXPECT_TRUE(plat::LerArquivoInteiro(projeto, bytes));
        return bytes;
    };
    for (const auto& [nome, alterar] : alteracoes) {
        SCOPED_TRACE(nome);
        NovaVista();
        MontarModeloCompleto();
        ASSERT_FALSE(HasFatalFailure());
        const std::string antes = salvo();
        v->SalvarDesfazer();
        alterar();
        EXPECT_NE(salvo(), antes);
        ASSERT_TRUE(v->Desfazer());
        EXPECT_EQ(salvo(), antes);
    }
}

TEST_F(DesfazerTeste, LayersAlemDoInstantaneoFicamLigacoesAlemSaem) {
    std::map<const CEntidade*, SInstantaneoLigacao> descritas;
    std::vector<std::pair<int, SInstantaneoLigacao>> aplicadas;
    v->LigacoesInstantaneo.Descrever = [&](const CEntidade& e, SInstantaneoLigacao& d) {
        auto it = descritas.find(&e);
        if (it == descritas.end()) return false;
        d = it->second;
        return true;
    };
    v->LigacoesInstantaneo.Aplicar = [&](CListaLigacoes& lista, int posicao, const SInstantaneoLigacao& d) {
        if (posicao == lista.Count()) lista.Add(new CEntidade());
        aplicadas.emplace_back(posicao, d);
    };
    CListaLinhas& barras = G().Barras;
    barras.AdicionarBarraCoordenadas(0, 0, 0, 100, 0, 0);
    barras.AdicionarBarraCoordenadas(100, 0, 0, 200, 0, 0);
    auto* lig = new CEntidade();
    G().Ligacoes.Add(lig);
    SInstantaneoLigacao& d = descritas[lig];
    d.Barras = {barras.Barra(1), barras.Barra(0)};
    d.No = G().Nos.No(1);
    d.Familia = 2;
    d.Dados[0] = 51;
    d.Razoes = {0.25f, 1.5f};
    d.Acos = {{"Chapa", "A36", 250, 400}};
    d.Linhas = {"parafuso=M16", std::string(250, 'x')};

    v->SalvarDesfazer();
    G().Layers.Adicionar("Novo");
    G().Ligacoes.Add(new CEntidade());
    G().Ligacoes.Add(new CEntidade());
    v->Desfazer();

    EXPECT_EQ(G().Layers.Count(), 2); // the layer added later stays
    EXPECT_EQ(G().Ligacoes.Count(), 1);
    ASSERT_EQ(aplicadas.size(), 1u);
    const SInstantaneoLigacao& a = aplicadas[0].second;
    EXPECT_EQ(aplicadas[0].first, 0);
    EXPECT_EQ(a.Barras, (std::vector<CLinha*>{barras.Barra(1), barras.Barra(0)}));
    EXPECT_EQ(a.No, G().Nos.No(1));
    EXPECT_EQ(a.Familia, 2);
    EXPECT_EQ(a.Dados[0], 51);
    EXPECT_EQ(a.Razoes, (std::vector<float>{0.25f, 1.5f}));
    ASSERT_EQ(a.Acos.size(), 1u);
    EXPECT_EQ(a.Acos[0].Grau, "A36");
    EXPECT_EQ(a.Acos[0].Fu, 400.0f);
    EXPECT_EQ(a.Linhas[1], std::string(199, 'x'));

    // Without the connection code's part a snapshot holds no connection; undo drops them.
    v->LigacoesInstantaneo = {};
    v->SalvarDesfazer();
    G().Ligacoes.Add(new CEntidade());
    v->Desfazer();
    EXPECT_EQ(G().Ligacoes.Count(), 0);
}

TEST_F(DesfazerTeste, LimitesEBotoes) {
    G().Barras.AdicionarBarraCoordenadas(0, 0, 0, 1, 0, 0);
    EXPECT_EQ(botoes.back(), 8); // after start: nothing to undo, undo switched on

    // Undo or redo with nothing to give back does nothing: a snapshot written then would only
    // push a real state out of the other list.
    const std::string vazio = Retrato();
    EXPECT_FALSE(v->Desfazer());
    EXPECT_FALSE(v->Refazer());
    EXPECT_EQ(Retrato(), vazio);
    EXPECT_EQ(v->ListaDesfazer.Count() + v->ListaRefazer.Count(), 0);
    EXPECT_EQ(ArquivosDesfazer(v->PastaDesfazer), 0);
    EXPECT_EQ(botoes.back(), 8);

    for (int i = 0; i < 30; ++i) {
        v->SalvarDesfazer();
        G().Nos.No(0)->X = static_cast<float>(i + 1);
    }
    EXPECT_EQ(v->ListaDesfazer.Count(), 24);
    EXPECT_EQ(v->ListaRefazer.Count(), 0); // a new change drops the redo history
    v->AguardarDesfazer();
    EXPECT_EQ(ArquivosDesfazer(v->PastaDesfazer), 24);
    EXPECT_EQ(botoes.back(), 1 | 8);
    EXPECT_EQ(salvar.back(), 1);
    EXPECT_TRUE(v->Alterado());

    EXPECT_TRUE(v->Desfazer());
    EXPECT_EQ(G().Nos.No(0)->X, 29.0f);
    EXPECT_EQ(botoes.back(), 1 | 2 | 8);
    EXPECT_TRUE(v->Refazer());
    EXPECT_EQ(G().Nos.No(0)->X, 30.0f);
    EXPECT_EQ(v->ListaDesfazer.Count(), 24);
    EXPECT_EQ(v->ListaRefazer.Count(), 0);

    for (int i = 0; i < 27; ++i)
        v->Desfazer();
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_EQ(v->ListaRefazer.Count(), 24);
    EXPECT_EQ(G().Nos.No(0)->X, 6.0f); // the oldest change kept
    EXPECT_EQ(ArquivosDesfazer(v->PastaDesfazer), 24);

    v->LimparDesfazer();
    EXPECT_EQ(v->ListaRefazer.Count(), 0);
    EXPECT_EQ(ArquivosDesfazer(v->PastaDesfazer), 0);
    EXPECT_EQ(botoes.back(), 8);
    EXPECT_EQ(salvar.back(), 0);
    EXPECT_FALSE(v->Alterado());
}

TEST_F(DesfazerTeste, DesligadoNaoGuardaMasMarcaAlterado) {
    v->DesfazerAtivo = 0;
    v->SalvarDesfazer();
    EXPECT_FALSE(v->Desfazer());
    EXPECT_FALSE(v->Refazer());
    EXPECT_EQ(v->ListaDesfazer.Count() + v->ListaRefazer.Count(), 0);
    EXPECT_EQ(ArquivosDesfazer(v->PastaDesfazer), 0);
    EXPECT_EQ(botoes.back(), 0);
    EXPECT_TRUE(v->Alterado()); // the change counts all the same
}

TEST_F(DesfazerTeste, PastaQueNaoPodeSerCriadaDesligaODesfazer) {
    const std::string pasta = plat::PastaTrabalho() + "qm3d_desfaz";
    fs::remove_all(plat::CaminhoNativo(pasta));
    fs::create_symlink(raiz, plat::CaminhoNativo(pasta)); // never followed
    ui.LimparMostrados();
    v->IniciarDesfazer();
    EXPECT_EQ(v->DesfazerAtivo, 0);
    ASSERT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(ui.Mostrados().back().texto, "Não foi possível criar uma pasta temporária.\nO recurso de "
                                           "Desfazer e Refazer ficaram desabilitados.");
    EXPECT_EQ(botoes.back(), 0);
}

TEST_F(DesfazerTeste, NomesDistintosNoMesmoMilissegundo) {
    plat::DefinirRelogio(&relogio);
    for (int i = 0; i < 3; ++i)
        v->SalvarDesfazer();
    const std::string p = v->PastaDesfazer;
    EXPECT_EQ(v->ListaDesfazer.Linhas(),
              (std::vector<std::string>{p + "_4321_2.dez", p + "_4321_1.dez", p + "_4321.dez"}));
    v->AguardarDesfazer();
    EXPECT_EQ(ArquivosDesfazer(p), 3);
    v->Desfazer();
    v->Desfazer();
    EXPECT_EQ(v->ListaRefazer.Linhas(), (std::vector<std::string>{p + "_4321_1.rez", p + "_4321.rez"}));
    v->Refazer(); // a name freed by an undo is taken again
    EXPECT_EQ(v->ListaDesfazer.Linhas(), (std::vector<std::string>{p + "_4321_1.dez", p + "_4321.dez"}));
    EXPECT_EQ(ArquivosDesfazer(p), 3);
}

// A command's snapshot is written on the writer's thread from bytes taken at the command:
// each model undo brings back right after a burst is byte for byte the snapshot taken
// synchronously just before its command, although the buffers of finished writes are reused
// and the model grows between the commands.
TEST_F(DesfazerTeste, RajadaDeAlteracoesDesfeitaByteAByte) {
    MontarModelo();
    std::vector<std::string> antes;
    for (int i = 0; i < 8; ++i) {
        antes.push_back(Retrato());
        v->SalvarDesfazer();
        G().Nos.No(0)->X = static_cast<float>(i + 1);
        for (int k = 0; k <= i; ++k)
            G().Barras.AdicionarBarraCoordenadas(1000.0f * float(i + 1), 100.0f * float(k), 0,
                                                 1000.0f * float(i + 1), 100.0f * float(k), 300);
    }
    ASSERT_EQ(v->ListaDesfazer.Count(), 8);
    // Undo right after the burst: the writes may still be running.
    for (int i = 7; i >= 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(v->Desfazer());
        EXPECT_EQ(Retrato(), antes[static_cast<std::size_t>(i)]);
    }
}

// Opening a project has the writer's thread make the first snapshot's buffer, of the model's
// size, before any command; snapshots are taken as usual afterwards.
TEST_F(DesfazerTeste, ProjetoAbertoPreparaOBufferDoPrimeiroInstantaneo) {
    MontarModelo();
    const std::string projeto = raiz + "/reserva.bw3";
    ASSERT_TRUE(v->SalvarNativo(projeto));
    ASSERT_TRUE(v->LerNativo(projeto, true));
    ASSERT_EQ(v->ListaDesfazer.Count(), 0);
    const std::size_t previsto = v->TamanhoPrevistoInstantaneo();
    std::string reserva;
    for (int i = 0; i < 500 && reserva.capacity() < previsto; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reserva = v->GravacaoDesfazer.TomarReserva();
    }
    EXPECT_GE(reserva.capacity(), previsto);
    EXPECT_TRUE(reserva.empty());

    const std::string antes = Retrato();
    v->SalvarDesfazer();
    G().Nos.No(0)->X = 12345;
    ASSERT_TRUE(v->Desfazer());
    EXPECT_EQ(Retrato(), antes);
}

// An undo writes the state it leaves in place, on the command's thread; that buffer is kept for
// the next command's snapshot as the writer's are, and undo and redo still bring back each state.
TEST_F(DesfazerTeste, DesfazerDeixaOBufferDoSeuInstantaneoParaOProximoComando) {
    MontarModelo();
    const std::string inicio = Retrato();
    v->SalvarDesfazer();
    G().Nos.No(0)->X = 12345;
    const std::string depois = Retrato();
    v->AguardarDesfazer();
    (void)v->GravacaoDesfazer.TomarReserva(); // the command's own buffer, dropped
    ASSERT_TRUE(v->Desfazer());
    EXPECT_EQ(Retrato(), inicio);
    v->AguardarDesfazer();
    const std::string reserva = v->GravacaoDesfazer.TomarReserva();
    EXPECT_GE(reserva.capacity(), v->DadosInstantaneo().size());
    EXPECT_TRUE(reserva.empty());
    ASSERT_TRUE(v->Refazer());
    EXPECT_EQ(Retrato(), depois);
}

// The first snapshot right after an open takes the buffer the open asked for, with no pause
// between, so the command never fills new memory of its own for it: an idle writer's buffer
// is waited for. One behind a write held by a slow disk is not: the command would wait for
// the disk. Each case asks a buffer of the size of a large model's snapshot.
TEST_F(DesfazerTeste, PrimeiroInstantaneoLogoAposAbrirTomaOBufferPreparado) {
    MontarModelo();
    // Through the open: the snapshot's buffer is there at once.
    const std::string projeto = raiz + "/imediato.bw3";
    ASSERT_TRUE(v->SalvarNativo(projeto));
    ASSERT_TRUE(v->LerNativo(projeto, true));
    EXPECT_GE(v->GravacaoDesfazer.TomarReserva().capacity(), v->TamanhoPrevistoInstantaneo());

    for (const bool ocupado : {false, true}) {
        SCOPED_TRACE(ocupado);
        v = std::make_unique<CGfx3D>(0, 0, -256, nullptr); // its writer's thread not started yet
        v->IniciarDesfazer();
        std::promise<void> liberar;
        std::shared_future<void> liberado = liberar.get_future().share();
        if (ocupado) {
            v->GravacaoDesfazer.AntesDeEscrever = [liberado](const std::string&) { liberado.wait(); };
            v->SalvarDesfazer();
        }
        constexpr std::size_t tamanho = std::size_t(48) << 20;
        v->GravacaoDesfazer.PrepararReserva(tamanho);
        auto tomada = std::async(std::launch::async, [&] { return v->GravacaoDesfazer.TomarReserva(); });
        ASSERT_EQ(tomada.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const std::string reserva = tomada.get();
        EXPECT_EQ(reserva.capacity() >= tamanho, !ocupado) << reserva.capacity();
        EXPECT_TRUE(reserva.empty());
        if (ocupado) liberar.set_value();
        v->AguardarDesfazer();
    }
}

// Undo right after a command whose snapshot is still on its way to the disk (held back as by
// a slow disk) waits for it and brings the model back, rather than finding no file and
// changing nothing.
TEST_F(DesfazerTeste, DesfazerLogoAposAAlteracaoEsperaAGravacao) {
    MontarModelo();
    std::promise<void> liberar;
    std::shared_future<void> liberado = liberar.get_future().share();
    std::atomic<bool> soltou{false};
    v->GravacaoDesfazer.AntesDeEscrever = [liberado](const std::string&) { liberado.wait(); };
    const std::string antes = Retrato();
    v->SalvarDesfazer();
    G().Nos.No(0)->Z = -50.0f;
    std::thread disco([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        soltou = true;
        liberar.set_value();
    });
    const bool desfez = v->Desfazer();
    const bool esperou = soltou;
    disco.join();
    EXPECT_TRUE(esperou);
    EXPECT_TRUE(desfez);
    EXPECT_EQ(Retrato(), antes);
}

// Starting a model, closing the view or clearing the history while writes are pending (held
// back as by a slow disk) leaves no snapshot and no part of one in the folder, neither at once
// nor once the writer is done; a temporary left by a run that ended during a write goes at the
// next start.
TEST_F(DesfazerTeste, FecharComGravacaoPendenteNaoDeixaArquivo) {
    MontarModelo();
    const std::string pasta = v->PastaDesfazer;
    auto restos = [&] {
        const fs::directory_iterator d(plat::CaminhoNativo(pasta));
        return std::distance(fs::begin(d), fs::end(d));
    };
    const std::function<void()> fechar[] = {
        [&] { v->LimparDesfazer(); },
        [&] { v->IniciarDesfazer(); },
        [&] { v->ApagarArquivosDesfazer(); },
        [&] { v.reset(); }, // the program ends
    };
    for (std::size_t k = 0; k < std::size(fechar); ++k) {
        SCOPED_TRACE(k);
        std::promise<void> liberar;
        std::shared_future<void> liberado = liberar.get_future().share();
        v->GravacaoDesfazer.AntesDeEscrever = [liberado](const std::string&) { liberado.wait(); };
        if (k == 3) plat::GravarArquivoInteiro(pasta + "._1234.dez.k3j9x0aa.tmp", "pela metade");
        for (int i = 0; i < 3; ++i)
            v->SalvarDesfazer(); // one held in its write, two queued
        std::thread disco([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            liberar.set_value();
        });
        fechar[k]();
        disco.join();
        EXPECT_EQ(restos(), 0);
        if (!v) break;
        v->AguardarDesfazer();
        EXPECT_EQ(restos(), 0);
        v->LimparDesfazer();
    }
}

// A write that fails on the writer's thread (a file-size limit in a child process stands for a
// full disk) is reported with today's message and its step leaves the undo list: undo then
// goes back past it, as when the file cannot be created at all.
TEST_F(DesfazerTeste, FalhaDeGravacaoForaDoComandoAvisadaESemPasso) {
    MontarModelo();
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        int codigo = 0;
        const std::string pequeno = Retrato();
        v->SalvarDesfazer(); // fits
        v->AguardarDesfazer();
        for (int i = 0; i < 40; ++i)
            G().Barras.AdicionarBarraCoordenadas(0, 100.0f * float(i + 1), 0, 0, 100.0f * float(i + 1), 300);
        const rlimit limite{static_cast<rlim_t>(pequeno.size() + 100), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limite);
        v->SalvarDesfazer(); // too large for the limit
        const std::string nome = v->ListaDesfazer[0];
        v->AguardarDesfazer();
        if (v->UltimaMensagem != "Não foi possível gravar o arquivo de desfazer: " + nome) codigo |= 1;
        if (v->ListaDesfazer.Count() != 1) codigo |= 2;
        if (botoes.back() != (1 | 8)) codigo |= 4;
        if (!v->Alterado()) codigo |= 8;
        if (ArquivosDesfazer(v->PastaDesfazer) != 1) codigo |= 16;
        const rlimit semLimite{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &semLimite);
        if (!v->Desfazer() || G().Barras.Count() != 2) codigo |= 32;
        std::_Exit(codigo);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

TEST_F(DesfazerTeste, InstantaneoDanificadoRecusadoSemAlterarOModelo) {
    MontarModelo();
    const std::string caminho = raiz + "/instantaneo.dez";
    ASSERT_TRUE(v->GravarInstantaneo(caminho));
    std::string bom;
    ASSERT_TRUE(plat::LerArquivoInteiro(caminho, bom));

    // Offsets in the layout: header, nodes, states, layers, axes, then the first bar. A state's
    // name takes 255 bytes, a layer 287 (its name 255).
    const std::size_t nos = 8, estados = nos + 4 + 3 * 147, layers = estados + 4 + 3 * 255;
    const std::size_t barra = layers + 4 + 2 * 287 + 4 + 355 + 4;
    auto inteiro = [](std::string& d, std::size_t pos, std::int32_t valor) {
        std::memcpy(&d[pos], &valor, 4);
    };

    G().Nos.No(0)->X = 99; // the model the refused snapshots must leave alone
    G().Barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 50);
    const std::string modelo = Retrato();

    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> danos = {
        {"cortado", [](std::string& d) { d.resize(d.size() / 2); }},
        {"sem o último byte", [](std::string& d) { d.pop_back(); }},
        {"byte a mais", [](std::string& d) { d.push_back(0); }},
        {"contagem de nós enorme", [&](std::string& d) { inteiro(d, nos, 0x7FFFFFFF); }},
        {"contagem negativa", [&](std::string& d) { inteiro(d, layers, -1); }},
        {"nenhum estado", [&](std::string& d) { inteiro(d, estados, 0); }},
        {"texto sem terminador", [&](std::string& d) { std::memset(&d[estados + 4], 'x', 255); }},
        {"nó inexistente", [&](std::string& d) { inteiro(d, barra + 35, 3); }},
        {"nó negativo", [&](std::string& d) { inteiro(d, barra + 43, -1); }},
        {"tamanho do registro", [&](std::string& d) { inteiro(d, barra + 131, 287); }},
        {"vazio", [](std::string& d) { d.clear(); }},
        // The combinations (mark "CMB1", temperature state, count) and the design data (mark
        // "DIM1", counts of composite beams, groups and columns, one pair per bar) close the file.
        {"marca das combinações", [&](std::string& d) { inteiro(d, d.rfind("CMB1"), 0); }},
        {"combinação que falta", [&](std::string& d) { inteiro(d, d.rfind("CMB1") + 8, 1); }},
        {"marca do dimensionamento", [&](std::string& d) { inteiro(d, d.rfind("DIM1"), 0); }},
        {"viga mista que falta", [&](std::string& d) { inteiro(d, d.rfind("DIM1") + 4, 1); }},
        {"barras a menos", [&](std::string& d) { inteiro(d, d.rfind("DIM1") + 16, 1); }},
    };
    for (const auto& [nome, danificar] : danos) {
        SCOPED_TRACE(nome);
        std::string d = bom;
        danificar(d);
        ASSERT_TRUE(plat::GravarArquivoInteiro(caminho, d));
        ui.LimparMostrados();
        EXPECT_FALSE(v->LerInstantaneo(caminho));
        EXPECT_EQ(Retrato(), modelo);
        ASSERT_EQ(ui.Mostrados().size(), 1u);
        EXPECT_EQ(ui.Mostrados()[0].texto, "O arquivo de desfazer está danificado e não pôde ser lido:\n" +
                                               caminho + "\n\nA estrutura não foi alterada.");
    }

    // Undo of a damaged snapshot keeps the model and drops the snapshot.
    v->SalvarDesfazer();
    G().Nos.No(0)->X = 5;
    const std::string atual = Retrato();
    v->AguardarDesfazer();
    std::string d;
    ASSERT_TRUE(plat::LerArquivoInteiro(v->ListaDesfazer[0], d));
    d.resize(d.size() - 10);
    ASSERT_TRUE(plat::GravarArquivoInteiro(v->ListaDesfazer[0], d));
    EXPECT_FALSE(v->Desfazer());
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_EQ(Retrato(), atual);

    // A file that is not there changes nothing and says nothing.
    ui.LimparMostrados();
    EXPECT_FALSE(v->LerInstantaneo(raiz + "/nada.dez"));
    EXPECT_TRUE(ui.Mostrados().empty());
}

TEST_F(DesfazerTeste, LidoEmOutrasUnidades) {
    // Taken in centimetres and kilogram-force, read back in metres and kilonewtons.
    CListaLinhas& barras = G().Barras;
    barras.AdicionarBarraCoordenadas(0, 0, 0, 250, 0, 0);
    CLinha* b = barras.Barra(0);
    b->ModuloElasticidade = 2.0e6f;
    b->Dimensionamento->Area = 10;
    b->Dimensionamento->Iy = 100;
    b->Dimensionamento->DestravadoZ = 300;
    b->Dimensionamento->DestravadoY = -1;
    G().Nos.No(0)->Molas[0] = 5;
    G().Nos.No(0)->Molas[3] = 200;
    G().Eixos.AdicionarEixo(EixoParaleloY, 50, 0, 0);
    CCarregamentos& c = M().Carregamentos;
    c.Distribuidas.AdicionarForca(10, 20, EIXO_GLOBAL_Z, 4, 0, b);
    c.Distribuidas.AdicionarMomento(300, b, true);
    auto* p = new CCConcentrada(G().Nos.No(1));
    p->F[2] = 1000;
    p->M[1] = 100;
    c.Concentradas.Add(p);
    v->SalvarDesfazer();

    UnidadeComprimentoAtual = UNID_M;
    UnidadeForcaAtual = UNID_KN;
    ASSERT_TRUE(v->Desfazer());
    b = barras.Barra(0);
    EXPECT_FLOAT_EQ(G().Nos.No(1)->X, 2.5f);
    EXPECT_FLOAT_EQ(G().Eixos.Eixo(0)->GetX(), 0.5f);
    EXPECT_FLOAT_EQ(b->ModuloElasticidade, 2.0e8f);          // kN/m²
    EXPECT_FLOAT_EQ(b->Dimensionamento->Area, 0.001f);       // m²
    EXPECT_FLOAT_EQ(b->Dimensionamento->Iy, 1.0e-6f);        // m⁴
    EXPECT_FLOAT_EQ(b->Dimensionamento->DestravadoZ, 3.0f);  // m
    EXPECT_FLOAT_EQ(b->Dimensionamento->DestravadoY, -1.0f); // unset stays unset
    EXPECT_FLOAT_EQ(G().Nos.No(0)->Molas[0], 5.0f);          // kgf/cm = kN/m
    EXPECT_FLOAT_EQ(G().Nos.No(0)->Molas[3], 0.02f);         // kgf·cm to kN·m
    EXPECT_DOUBLE_EQ(c.Distribuidas.Carga(0)->Qi, 10.0);     // kgf/cm = kN/m
    EXPECT_DOUBLE_EQ(c.Distribuidas.Carga(0)->Qf, 20.0);
    EXPECT_DOUBLE_EQ(c.Distribuidas.Carga(1)->Qi, 3.0);    // torsion per length: a force
    EXPECT_FLOAT_EQ(c.Concentradas.Carga(0)->F[2], 10.0f); // kN
    EXPECT_FLOAT_EQ(c.Concentradas.Carga(0)->M[1], 0.01f); // kN·m

    // And back: a snapshot taken in metres read in centimetres.
    v->SalvarDesfazer();
    UnidadeComprimentoAtual = UNID_CM;
    UnidadeForcaAtual = UNID_KGF;
    ASSERT_TRUE(v->Desfazer());
    EXPECT_FLOAT_EQ(G().Nos.No(1)->X, 250.0f);
    EXPECT_FLOAT_EQ(barras.Barra(0)->ModuloElasticidade, 2.0e6f);
    EXPECT_FLOAT_EQ(c.Concentradas.Carga(0)->M[1], 100.0f);
}

TEST_F(DesfazerTeste, PlanilhaVisivelRecarregada) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    QTableWidget grade;
    v->Grid = &grade;
    std::vector<std::string> comandos;
    v->OnComandoPlanilha = [&](const std::string& texto, void*) {
        comandos.push_back(texto);
        return 1;
    };
    planilhaVisivel = 1;
    // Whatever the kind shown, both undo and redo refill it; a closed panel (-1) has none.
    const std::vector<std::tuple<int, const char*, const char*>> casos = {
        {1, "PLAN_PROP", "PLAN_PROP"}, {3, "PLAN_CONET", "PLAN_CONET"}, {4, "PLAN_COORD", "PLAN_COORD"},
        {5, "PLAN_DIM", "PLAN_DIM"},   {6, "PLAN_CD", "PLAN_CD"},       {7, "PLAN_DELTA", "PLAN_DELTA"},
        {2, "PLAN_NOMES", "PLAN_NOMES"}, {-1, nullptr, nullptr},
    };
    for (const auto& [tag, aoDesfazer, aoRefazer] : casos) {
        SCOPED_TRACE(tag);
        grade.setProperty("Tag", tag);
        comandos.clear();
        v->SalvarDesfazer();
        v->Desfazer();
        v->Refazer();
        std::vector<std::string> esperado;
        if (aoDesfazer) esperado.push_back(aoDesfazer);
        if (aoRefazer) esperado.push_back(aoRefazer);
        EXPECT_EQ(comandos, esperado);
    }
    planilhaVisivel = 0;
    comandos.clear();
    v->Desfazer();
    EXPECT_TRUE(comandos.empty());
    v->Grid = nullptr;
}

namespace {

// Undo and redo as the user types them, on the real interpreter.
class DesfazerComandosTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->Pagina = 1;
        v->IniciarDesfazer();
    }
    // Everything a snapshot holds, as the bytes of one.
    std::string Retrato() { return RetratoDe(*v, raiz); }
    // The i-th bar drawn by "LINE", beside the others.
    static std::vector<ItemRoteiro> Linha(int i) {
        const std::string x = std::to_string(100 * (i + 1));
        return {"LINE", x + ",0,0", x + ",0,300", Esc()};
    }
    void Repetir(const char* comando, int vezes) {
        for (int i = 0; i < vezes; ++i)
            Executar({comando});
    }
};

TEST_F(DesfazerComandosTeste, DesfazerOuRefazerSemNadaNaoEmpurraEstados) {
    // (lines drawn, then three runs of a command: (command, times)); the extra UNDO or REDO
    // find nothing and must leave both lists as they are. Ends on the drawn model (`noFim`)
    // or on the model before the lines.
    const struct {
        int linhas;
        std::vector<std::pair<const char*, int>> passos;
        bool noFim;
    } casos[] = {
        {24, {{"UNDO", 27}, {"REDO", 27}}, true},
        {5, {{"UNDO", 8}, {"REDO", 5}}, true},
        {24, {{"REDO", 3}, {"UNDO", 30}}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        v->NovoModelo();
        v->LimparDesfazer();
        Barra(0, 0, 0, 0, 100, 0);
        const std::vector<std::string> inicio = CoordenadasBarras();
        for (int i = 0; i < c.linhas; ++i)
            Executar(Linha(i));
        const std::vector<std::string> fim = CoordenadasBarras();
        ASSERT_EQ(fim.size(), inicio.size() + std::size_t(c.linhas));
        for (const auto& [comando, vezes] : c.passos)
            Repetir(comando, vezes);
        EXPECT_EQ(CoordenadasBarras(), c.noFim ? fim : inicio);
        EXPECT_EQ(v->ListaDesfazer.Count() + v->ListaRefazer.Count(), c.linhas);
    }
}

TEST_F(DesfazerComandosTeste, RefazerOPurgeDevolveOQueElePrimeiroDeixou) {
    // Redo gives back the layers purge left, not those the undo before it brought back.
    CListaLayer& layers = Geo().Layers;
    layers.Adicionar("Vazio");
    layers.Adicionar("Vigas");
    for (int i = 0; i < 2; ++i)
        Geo().Barras.Barra(Barra(0, 0, 0, 100.0f * float(i + 1), 0, 0))->Layer = layers.Buscar("Vigas");
    layers.SetLayerAtual(2);
    Desenhar();
    Executar({"ERASE", "tudo", "ENTER"});
    ASSERT_EQ(Geo().Barras.Quantidade(), 0);
    Executar({"purge"});
    ASSERT_EQ(layers.Count(), 1);
    const std::string purgado = Retrato();
    Executar({"UNDO", "UNDO"});
    ASSERT_EQ(layers.Count(), 3);
    ASSERT_EQ(Geo().Barras.Quantidade(), 2);
    Executar({"REDO", "REDO"});
    EXPECT_EQ(Retrato(), purgado);
    ASSERT_EQ(layers.Count(), 1);
    EXPECT_EQ(layers.Layer(layers.GetLayerAtual())->Nome, "0");
    // Undo still brings every layer back.
    Executar({"UNDO"});
    EXPECT_EQ(layers.Count(), 3);
}

// The first command typed right after an open, whose snapshot takes the buffer the open
// prepared, is undone to the model as read, byte for byte.
TEST_F(DesfazerComandosTeste, PrimeiroComandoAposAbrirDesfeitoAoModeloLido) {
    const std::string exemplo = raiz + "/portico.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(QM_EXAMPLES_DIR "/portico.bw3", exemplo));
    std::string caminho = exemplo;
    ASSERT_EQ(v->AbrirArquivo(caminho, 1), 0);
    v->Pagina = 1;
    Desenhar();
    const std::string lido = Retrato().substr(4); // the first word is the modified flag
    Executar({"MOVE", "tudo", "ENTER", "0,0,0", "0,0,50"});
    ASSERT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(Retrato().substr(4) != lido);
    Executar({"UNDO"});
    EXPECT_TRUE(Retrato().substr(4) == lido);
}

TEST_F(DesfazerComandosTeste, ProjetoSalvoIgualPorCadaCaminhoDasCargasDistribuidas) {
    // A distributed load read from a file, copied by DUP, split by DIV or read back by undo
    // must save the same bytes: the sample saved, reopened and saved again is byte for byte
    // the same, and an undo to the start saves what was saved before the command. The bars
    // and loads read lie in the reader's blocks: erased, undone or reopened, each is freed
    // there, and a bar drawn among them lives on the heap.
    const auto abrir = [this](const std::string& arquivo) {
        std::string caminho = arquivo;
        ASSERT_EQ(v->AbrirArquivo(caminho, 1), 0);
        v->Pagina = 1;
        v->IniciarDesfazer();
        Desenhar();
    };
    const auto salvar = [this](const std::string& nome) {
        const std::string caminho = raiz + "/" + nome;
        bool gravado = false;
        v->SalvarComo(caminho, &gravado);
        EXPECT_TRUE(gravado) << caminho;
        std::string bytes;
        EXPECT_TRUE(plat::LerArquivoInteiro(caminho, bytes));
        return bytes;
    };
    const std::string exemplo = raiz + "/portico.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(QM_EXAMPLES_DIR "/portico.bw3", exemplo));
    const struct {
        const char* nome;
        std::vector<ItemRoteiro> comando;
    } casos[] = {
        {"DUP", {"DUP", "tudo", "ENTER", "0,0,0", "0,1000,0", Esc()}},
        {"DIV", {"DIV", "tudo", "ENTER", "2"}},
        {"ERASE", {"ERASE", "tudo", "ENTER"}},
        {"LINE", {"LINE", "0,0,0", "0,0,100", Esc()}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        abrir(exemplo);
        const std::string antes = salvar("antes.bw3");
        Executar(c.comando);
        ASSERT_EQ(v->ListaDesfazer.Count(), 1);
        const std::string depois = salvar("depois.bw3");
        EXPECT_NE(depois, antes);
        abrir(raiz + "/depois.bw3");
        EXPECT_EQ(salvar("reaberto.bw3"), depois);

        abrir(exemplo);
        EXPECT_EQ(salvar("antes.bw3"), antes);
        Executar(c.comando);
        Executar({"UNDO"});
        ASSERT_EQ(v->ListaDesfazer.Count(), 0);
        EXPECT_EQ(salvar("desfeito.bw3"), antes);
    }
}

} // namespace
