// The analysis options and combinations dialog: its rules driven through the editor's real
// host operation service on a small model, the window bound to them, and the run driver
// around it (confirm, cancel, a failure on the window side, the progress window's owner).
#include "ArquivosAnalise.h"
#include "ConjuntoEntrada.h"
#include "u_Analise.h"
#include "u_main.h"
#include "view/HarnessComandos.h"

#include "Arquivos.h"
#include "Ini.h"
#include "S_OpcoesModelo.h"
#include "FormularioQt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "TextoQt.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>

using namespace segora;

namespace {

class DialogoAnalise : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        while (Cargas().NumeroEstados() < 3)
            Cargas().AdicionarEstado("E" + std::to_string(Cargas().NumeroEstados()));
        v->PreencherServicos(registro);
        base = CGfx3D::PastaWorkSpace() + ArquivosAnalise::NomeBase;
        std::filesystem::create_directories(plat::CaminhoNativo(CGfx3D::PastaWorkSpace()));
        r.DefinirHost(OperacaoHost(registro.HostOperacao));
        r.DefinirNomeBase(base);
        // Two combinations and a copy an earlier run generated.
        Combinar("ELU 1", {{0, 1.4f}, {1, 1.5f}});
        Combinar("ELS", {{0, 1.0f}, {2, 1.0625f}});
        S_Combinacao* copia = Combinar("ELU 1_NL", {{0, 1.4f}});
        copia->GeradaSegundaOrdem = true;
        Opcoes().ToleranciaConvergencia = 0.01f;
        Opcoes().FatorRigidez = 0.8f;
        Opcoes().MaxCiclos = 25;
    }

    CModelo& M() { return *v->Modelo; }
    CCarregamentos& Cargas() { return M().Carregamentos; }
    S_OpcoesModelo& Opcoes() { return M().Opcoes; }
    int NumComb() { return M().Combinacoes.Count(); }
    S_Combinacao& Comb(int i) { return *M().Combinacao(i); }
    std::string Nome(int i) { return std::string(NomeCombinacao(Comb(i))); }

    S_Combinacao* Combinar(const char* nome, std::initializer_list<std::pair<int, float>> estados) {
        S_Combinacao* c = M().AdicionarCombinacao(nome);
        for (auto [e, g] : estados) {
            c->Ativo[e] = true;
            c->Gama[e] = g;
            c->Psi0[e] = c->Psi12[e] = 1.0f;
        }
        return c;
    }
    // The model's combinations and options as bytes, to tell whether anything changed.
    std::string Instantaneo() {
        std::string s(reinterpret_cast<const char*>(&Opcoes()), sizeof(S_OpcoesModelo));
        for (int i = 0; i < NumComb(); ++i)
            s.append(reinterpret_cast<const char*>(&Comb(i)), sizeof(S_Combinacao));
        return s;
    }
    // Messages shown by the dialog since the last call.
    std::vector<std::string> Avisos() {
        std::vector<std::string> a;
        for (const auto& m : ui.Mostrados())
            if (m.tipo == plat::TipoTexto::Mensagem) a.push_back(m.texto);
        ui.LimparMostrados();
        return a;
    }

    S_PlugInModule registro;
    CRegrasAnalise r;
    std::string base; // the input set's stem, as the host names it
};

TEST_F(DialogoAnalise, LeDoModeloEGravaCombinacoesCopiasEOpcoes) {
    Opcoes().AnaliseSegundaOrdem = 1;
    Opcoes().EfeitoTemperatura = true;
    Opcoes().EstadoTemperatura = 1;
    r.CarregarCombinacoes();

    // The earlier copy is not loaded; the first combination is shown in the rows.
    ASSERT_EQ(r.Combinacoes.size(), 2u);
    EXPECT_EQ(r.Itens, (std::vector<std::string>{"ELU 1", "ELS"}));
    ASSERT_EQ(r.Linhas.size(), 3u);
    EXPECT_EQ(r.Linhas[0].Nome, Cargas().NomeEstado(0));
    EXPECT_EQ(r.ItemSelecionado, 0);
    EXPECT_TRUE(r.Linhas[0].Marcado && r.Linhas[1].Marcado && !r.Linhas[2].Marcado);
    EXPECT_EQ(r.Linhas[1].Gama, "1.5");
    EXPECT_TRUE(r.SegundaOrdem && r.ListaComMarcas && r.OpcoesCiclosHabilitadas);
    EXPECT_EQ(r.Ciclos, 25);
    EXPECT_EQ(r.TextoTolerancia, "0.01");
    EXPECT_EQ(r.TextoFator, "0.8");
    EXPECT_TRUE(r.TemperaturaHabilitada);
    EXPECT_EQ(r.ItemTemperatura, 1);
    EXPECT_EQ(r.ItensTemperatura.back(), "Nenhum");

    // Edits: the second combination for second order with a new factor; options.
    r.Selecionar(1);
    r.MarcarSegundaOrdem(1, true);
    r.Ciclos = 40;
    r.TextoTolerancia = "0.005";
    r.DefinirAplicarFator(true);
    r.TextoFator = "0.7";
    r.ItemTemperatura = 3; // "Nenhum"
    r.Linhas[0].Gama = "1.35";
    ASSERT_TRUE(r.Confirmar());
    EXPECT_TRUE(Avisos().empty());
    EXPECT_EQ(r.Tag, 1);

    // Originals in place of the host's list, then the copy with its source.
    ASSERT_EQ(NumComb(), 3);
    EXPECT_EQ(Nome(0), "ELU 1");
    EXPECT_EQ(Nome(1), "ELS");
    EXPECT_FLOAT_EQ(Comb(1).Gama[0], 1.35f);
    EXPECT_FLOAT_EQ(Comb(1).Gama[2], 1.0625f);
    EXPECT_TRUE(Comb(1).SegundaOrdem && !Comb(1).GeradaSegundaOrdem);
    EXPECT_EQ(Nome(2), "ELS_NL");
    EXPECT_TRUE(Comb(2).GeradaSegundaOrdem && Comb(2).SegundaOrdem);
    EXPECT_EQ(Comb(2).Origem, 1);
    EXPECT_FLOAT_EQ(Comb(2).Gama[0], 1.35f);
    EXPECT_TRUE(r.CopiasGeradas);
    ASSERT_EQ(r.Combinacoes.size(), 3u);
    EXPECT_TRUE(r.Combinacoes[2].GeradaSegundaOrdem);
    EXPECT_EQ(Opcoes().MaxCiclos, 40);
    EXPECT_FLOAT_EQ(Opcoes().ToleranciaConvergencia, 0.005f);
    EXPECT_FLOAT_EQ(Opcoes().FatorRigidez, 0.7f);
    EXPECT_EQ(Opcoes().AplicarFatorRigidez, 1);
    EXPECT_EQ(Opcoes().AnaliseSegundaOrdem, 1);
    EXPECT_EQ(Opcoes().EstadoTemperatura, 3); // the number of states: none

    // Reopened: the combination, not its copy.
    CRegrasAnalise outra;
    outra.DefinirHost(OperacaoHost(registro.HostOperacao));
    outra.CarregarCombinacoes();
    EXPECT_EQ(outra.Itens, (std::vector<std::string>{"ELU 1", "ELS"}));
    EXPECT_EQ(outra.Marcas, (std::vector<bool>{false, true}));
}

// Opening and confirming without a change writes back what the model held, also factors and
// a tolerance finer than the edits' display pictures.
TEST_F(DialogoAnalise, ConfirmarSemMudarNadaDeixaOModeloIgual) {
    Opcoes().ToleranciaConvergencia = 0.00005f;
    Opcoes().FatorRigidez = 0.125f;
    Comb(0).Psi0[1] = 0.7125f;
    M().Combinacoes.Excluir(2);
    const std::string antes = Instantaneo();
    r.CarregarCombinacoes();
    ASSERT_TRUE(r.Confirmar()) << (Avisos().empty() ? "" : Avisos().front());
    EXPECT_EQ(Instantaneo(), antes);
}

TEST_F(DialogoAnalise, RegrasDeEnvoltoria) {
    const std::string semEstado = "Selecione ao menos um estado na combinação 'ELS'!";
    const std::string tolerancia = "Valor inválido para o critério de convergência!";
    const std::string fator = "Valor incorreto para o multiplo do módulo de elasticidade.";
    const struct {
        const char* caso;
        std::function<void(CRegrasAnalise&)> preparar;
        std::string aviso; // empty: accepted
    } casos[] = {
        {"sem combinações",
         [](CRegrasAnalise& d) {
             d.Combinacoes.clear();
             d.Selecionar(-1);
         },
         "Primeiro insira combinações antes da envoltória!"},
        {"tolerância 100", [](CRegrasAnalise& d) { d.TextoTolerancia = "100"; }, ""},
        {"tolerância 0.000001", [](CRegrasAnalise& d) { d.TextoTolerancia = "0.000001"; }, ""},
        {"tolerância 100.5", [](CRegrasAnalise& d) { d.TextoTolerancia = "100.5"; }, tolerancia},
        {"tolerância 0", [](CRegrasAnalise& d) { d.TextoTolerancia = "0"; }, tolerancia},
        {"tolerância vazia", [](CRegrasAnalise& d) { d.TextoTolerancia = ""; }, tolerancia},
        {"fator 0.00002 aplicado",
         [](CRegrasAnalise& d) {
             d.AplicarFator = true;
             d.TextoFator = "0.00002";
         },
         ""},
        {"fator 0 aplicado",
         [](CRegrasAnalise& d) {
             d.AplicarFator = true;
             d.TextoFator = "0";
         },
         fator},
        {"fator 0 sem aplicar", [](CRegrasAnalise& d) { d.TextoFator = "0"; }, ""},
        {"combinação sem estado", [](CRegrasAnalise& d) { d.Combinacoes[1].Ativo.fill(false); }, semEstado},
        // The rows of the current combination are what is stored: all unticked is refused.
        {"linhas da combinação atual sem estado",
         [](CRegrasAnalise& d) {
             d.Selecionar(1);
             for (auto& l : d.Linhas)
                 l.Marcado = false;
         },
         semEstado},
    };
    const S_OpcoesModelo opcoes = Opcoes();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Opcoes() = opcoes; // each case from the same options
        const std::string antes = Instantaneo();
        CRegrasAnalise d;
        d.DefinirHost(OperacaoHost(registro.HostOperacao));
        d.CarregarCombinacoes();
        c.preparar(d);
        Avisos();
        const bool ok = d.Confirmar();
        const auto avisos = Avisos();
        EXPECT_EQ(ok, c.aviso.empty());
        EXPECT_EQ(d.Tag == 1, ok);
        if (c.aviso.empty()) {
            EXPECT_TRUE(avisos.empty());
            continue;
        }
        EXPECT_EQ(avisos, std::vector<std::string>{c.aviso});
        EXPECT_EQ(Instantaneo(), antes) << "a refusal writes nothing";
        if (c.aviso == semEstado) {
            EXPECT_EQ(d.ItemSelecionado, 1);
        }
        if (c.aviso == fator) {
            EXPECT_TRUE(d.FocoFator);
        }
    }
    // Not applied, the factor is saved as typed.
    Opcoes() = opcoes;
    CRegrasAnalise d;
    d.DefinirHost(OperacaoHost(registro.HostOperacao));
    d.CarregarCombinacoes();
    d.TextoFator = "0";
    ASSERT_TRUE(d.Confirmar());
    EXPECT_EQ(Opcoes().FatorRigidez, 0.0f);
    EXPECT_EQ(Opcoes().AplicarFatorRigidez, 0);
}

TEST_F(DialogoAnalise, NomesNovosRenomearECorteEm19) {
    r.CarregarCombinacoes();
    // New names: the first free number, whatever higher numbers exist; case is ignored.
    r.Combinacoes[1].Nome = "COMBINAÇÃO 1";
    r.Combinacoes.push_back(r.Combinacoes[0]);
    r.Combinacoes.back().Nome = "Combinação 3";
    r.Adicionar();
    EXPECT_EQ(r.Combinacoes.back().Nome, "Combinação 2");
    EXPECT_EQ(r.ItemSelecionado, 3);
    r.Adicionar();
    EXPECT_EQ(r.Combinacoes.back().Nome, "Combinação 4");

    const struct {
        const char* resposta;
        std::string nome;  // the first combination's name afterwards
        std::string aviso; // empty: none
    } casos[] = {
        {"Abcdefghijklmnopqrs", "Abcdefghijklmnopqrs", ""},
        {"Abcdefghijklmnopqrst", "ELU 1", "O nome digitado deve ter no máximo 19 caracteres!"},
        {"combinação 2", "ELU 1", "O nome digitado já pertence a outra combinada!"},
        {"elu 1", "ELU 1", "O nome digitado já pertence a outra combinada!"}, // its own, other case
        {"", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        r.Combinacoes[0].Nome = "ELU 1";
        r.AtualizarOpcoes();
        r.Selecionar(0);
        Avisos();
        ui.ResponderTexto(c.resposta);
        r.Renomear();
        EXPECT_EQ(r.Combinacoes[0].Nome, c.nome);
        EXPECT_EQ(r.Itens[0], c.nome);
        const auto avisos = Avisos();
        if (c.aviso.empty())
            EXPECT_TRUE(avisos.empty());
        else
            EXPECT_EQ(avisos, std::vector<std::string>{c.aviso});
    }

    // A copy's name past 19 characters is stored cut; the run's list keeps it whole.
    r.Combinacoes.resize(1);
    r.Combinacoes[0].Nome = "Combinação 1 - ELUx";
    r.Combinacoes[0].SegundaOrdem = true;
    r.SalvarCombinacoes();
    ASSERT_EQ(NumComb(), 2);
    EXPECT_EQ(Nome(0), "Combinação 1 - ELUx");
    EXPECT_EQ(Nome(1), "Combinação 1 - ELUx");
    EXPECT_EQ(r.Combinacoes[1].Nome, "Combinação 1 - ELUx_NL");
    r.Combinacoes[0].Nome = "Comb 16 caracter";
    r.Combinacoes.resize(1);
    r.SalvarCombinacoes();
    EXPECT_EQ(Nome(1), "Comb 16 caracter_NL");
}

TEST_F(DialogoAnalise, CombinacaoDeTravamentoSoComVigasMistas) {
    {
        plat::ArquivoIni geral(base + ".geral");
        geral.GravarTexto("CMB_TRAV", "count", "1");
        geral.GravarTexto("CMB_TRAV", "trav_1", "combinação 1 - vm");
    }
    DefinirNomeCombinacao(Comb(1), "Combinação 1 - VM");
    for (int vigas : {1, 0}) {
        SCOPED_TRACE(vigas);
        r.CarregarCombinacoes();
        EXPECT_EQ(r.CombinacoesTravamento, std::vector<std::string>{"combinação 1 - vm"});
        r.NumVigasMistas = vigas; // the model's composite beams
        r.Selecionar(1);
        ui.LimparMostrados();
        if (!vigas) ui.ResponderTexto("Outro");
        r.Renomear();
        // A protected combination is not even asked for a name.
        EXPECT_EQ(ui.Mostrados().size(), vigas ? 0u : 1u);
        EXPECT_EQ(r.Combinacoes[1].Nome, vigas ? "Combinação 1 - VM" : "Outro");
        r.Selecionar(1);
        r.Excluir();
        EXPECT_EQ(r.Combinacoes.size(), vigas ? 2u : 1u);
    }
}

TEST_F(DialogoAnalise, EstadosOpcoesETemperatura) {
    r.CarregarCombinacoes();
    // Ticking a state without factors gives 1.0; one with a factor keeps it.
    r.HipoteseEdicao.Gama[2] = r.HipoteseEdicao.Psi0[2] = r.HipoteseEdicao.Psi12[2] = 0;
    r.MarcarEstado(2, true);
    EXPECT_EQ(r.Linhas[2].Gama, "1.0");
    EXPECT_TRUE(r.Linhas[2].EditsAtivos);
    EXPECT_EQ(r.FocoGama, 2);
    r.MarcarEstado(1, false);
    r.HipoteseEdicao.Psi0[1] = 0.6f;
    r.MarcarEstado(1, true);
    EXPECT_EQ(r.Linhas[1].Gama, "1.5");
    EXPECT_EQ(r.Linhas[1].Psi0, "0.6");
    r.DefinirFator(1, CRegrasAnalise::ColunaPsi12, "0.4");
    EXPECT_FLOAT_EQ(r.HipoteseEdicao.Psi12[1], 0.4f);
    // "A&tualizar" stores the buffer; without a state it refuses.
    r.AtualizarCombinacao();
    EXPECT_TRUE(r.Combinacoes[0].Ativo[2]);
    for (int e = 0; e < 3; ++e)
        r.MarcarEstado(e, false);
    r.AtualizarCombinacao();
    EXPECT_EQ(Avisos(), std::vector<std::string>{"Selecione ao menos um estado!"});
    EXPECT_TRUE(r.Combinacoes[0].Ativo[2]);

    // Second order off: cables unticked and disabled, the cycle options off, no marks.
    r.DefinirSegundaOrdem(true);
    r.DefinirApenasCabos(true);
    EXPECT_TRUE(r.ApenasCabosHabilitado);
    EXPECT_FALSE(r.OpcoesCiclosHabilitadas);
    r.DefinirSegundaOrdem(false);
    EXPECT_FALSE(r.ApenasCabos || r.ApenasCabosHabilitado || r.OpcoesCiclosHabilitadas || r.ListaComMarcas);

    // The temperature state is written only while the temperature effect is on.
    Opcoes().EstadoTemperatura = 7;
    r.SalvarCombinacoes();
    EXPECT_EQ(Opcoes().EstadoTemperatura, 7);
    Opcoes().EfeitoTemperatura = true;
    r.CarregarCombinacoes();
    EXPECT_EQ(r.ItemTemperatura, 3); // out of range: "Nenhum"
    r.ItemTemperatura = 2;
    r.SalvarCombinacoes();
    EXPECT_EQ(Opcoes().EstadoTemperatura, 2);
}

// "Favoritos" writes the list into the model before the host runs the generator, then loads
// what the model holds afterwards.
TEST_F(DialogoAnalise, FavoritosGravaExecutaOGeradorERecarrega) {
    r.CarregarCombinacoes();
    r.Combinacoes[1].Nome = "Serviço";
    r.Combinacoes[1].SegundaOrdem = true;
    const std::size_t marca = Mensagens.Linhas.size();
    r.Favoritos();
    EXPECT_EQ(Nome(1), "Serviço");
    EXPECT_EQ(Nome(2), "Serviço_NL");
    // The generator is not part of this system: the host says so and nothing else changes.
    EXPECT_FALSE(Mensagens.Desde(marca).empty());
    EXPECT_EQ(r.Itens, (std::vector<std::string>{"ELU 1", "Serviço"}));
    EXPECT_EQ(r.Combinacoes.size(), 2u);
    EXPECT_EQ(r.Linhas.size(), 3u);
}

// The window shows the rules' state and hands them the user's clicks and edits.
TEST_F(DialogoAnalise, JanelaLigaOsControles) {
    TFrm_Analise f;
    f.DefinirPlugIn(&registro);
    f.DefinirNomeBase(base);
    f.CarregarCombinacoes();
    EXPECT_EQ(f.CKL_Comb->count(), 2);
    auto* gama1 = f.findChild<QLineEdit*>("ed_gama_1");
    auto* estado2 = f.findChild<QCheckBox*>("cbx_estados_2");
    ASSERT_TRUE(gama1 && estado2);
    EXPECT_EQ(gama1->text(), "1.5");
    EXPECT_FALSE(f.findChild<QLineEdit*>("ed_gama_2")->isEnabled());
    estado2->click();
    EXPECT_TRUE(f.findChild<QLineEdit*>("ed_gama_2")->isEnabled());
    gama1->setText("1.25");
    f.ed_conv->setText("0.02");
    f.cbx_a2o->click();
    EXPECT_TRUE(f.CKL_Comb->isVisibleTo(&f));
    EXPECT_TRUE(f.cbx_cabo->isEnabled());
    f.But_OK->click();
    EXPECT_EQ(f.Tag(), 1);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(Comb(0).Gama[1], 1.25f);
    EXPECT_TRUE(Comb(0).Ativo[2]);
    EXPECT_FLOAT_EQ(Opcoes().ToleranciaConvergencia, 0.02f);
    EXPECT_EQ(Opcoes().AnaliseSegundaOrdem, 1);
}

// A factor typed that is no number ("2..5", a pasted "1,5") is never read as the number it starts
// with, which stored the state at that factor (or at 0, out of the combination): the window keeps
// it as typed and "Atualizar", "Adicionar" and "Envoltória" refuse it naming the factor, the state
// and the combination, the model's combinations as they were; a number typed over it is then taken.
TEST_F(DialogoAnalise, FatorQueNaoEhNumeroEhRecusadoPeloNome) {
    TFrm_Analise f;
    f.DefinirPlugIn(&registro);
    f.DefinirNomeBase(base);
    f.CarregarCombinacoes();
    Avisos();
    const std::string antes = Instantaneo();
    struct Campo {
        const char* Edit;
        std::string Nome;
    };
    const std::string estado1 = Cargas().NomeEstado(1), estado0 = Cargas().NomeEstado(0);
    for (const Campo& c : {Campo{"ed_gama_1", "gama de " + estado1 + " na combinação ELU 1"},
                           Campo{"ed_psi0_0", "psi0 de " + estado0 + " na combinação ELU 1"}}) {
        auto* e = f.findChild<QLineEdit*>(c.Edit);
        ASSERT_TRUE(e);
        const QString valido = e->text();
        for (const char* texto : {"2..5", "1,5", "1.5-", "3kN", "-", "1e39"}) {
            for (QPushButton* botao : {f.But_Update, f.But_Add, f.But_OK}) {
                SCOPED_TRACE(std::string(c.Edit) + " " + texto + " " + plat::QStringParaAnsi(botao->text()));
                e->setText(texto);
                e->editingFinished();
                f.setResult(-1);
                botao->click();
                const std::string fim = std::string(texto) == "1e39" ? "\" está fora dos limites." : "\" não é um número.";
                EXPECT_EQ(Avisos(), std::vector<std::string>{"No item '" + c.Nome + "' o valor \"" + texto + fim});
                EXPECT_EQ(f.result(), -1);
                EXPECT_EQ(plat::QStringParaAnsi(e->text()), texto);
                EXPECT_EQ(f.CKL_Comb->count(), 2);
                EXPECT_EQ(Instantaneo(), antes);
            }
        }
        e->setText(valido);
        e->editingFinished();
    }
    f.findChild<QLineEdit*>("ed_gama_1")->setText(" 1.25 ");
    f.But_OK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << ::testing::PrintToString(Avisos());
    EXPECT_FLOAT_EQ(Comb(0).Gama[1], 1.25f);
    EXPECT_FLOAT_EQ(Comb(0).Psi0[0], 1.0f);
}

// ---- the run driver around the dialog ----

class ExecucaoComDialogo : public DialogoAnalise {
protected:
    void SetUp() override {
        DialogoAnalise::SetUp();
        plat::DefinirPastaPrograma(raiz + "/");
        M().Combinacoes.Excluir(2);
    }
    void TearDown() override {
        plat::DefinirPastaPrograma("");
        DialogoAnalise::TearDown();
    }
    std::string Resposta(const char* chave) {
        plat::ArquivoIni ini(ArquivoResposta(&registro));
        return ini.LerTexto("res", chave, "ausente");
    }
};

TEST_F(ExecucaoComDialogo, CancelarNaoMudaOModeloNemIniciaACorrida) {
    Opcoes().AnaliseSegundaOrdem = 1;
    Comb(1).SegundaOrdem = true;
    const std::string antes = Instantaneo();
    TFMain j;
    j.PlugIn = &registro;
    ui.ResponderModal(plat::PassoDialogo([](QDialog& d) {
        // Edits made and then cancelled.
        auto& f = dynamic_cast<TFrm_Analise&>(d);
        f.findChild<QLineEdit*>("ed_gama_0")->setText("9");
        f.But_Add->click();
        f.But_Cancel->click();
        return plat::IDCANCEL;
    }));
    EXPECT_FALSE(j.ExecutarAnalise());
    ASSERT_TRUE(j.Calculos);
    EXPECT_FALSE(j.Calculos->Iniciada());
    j.Finalizar();
    EXPECT_EQ(Instantaneo(), antes);
    EXPECT_EQ(Resposta("sucesso"), "0");
    EXPECT_EQ(Resposta("sucesso2Ord"), "0");
    EXPECT_FALSE(j.Opcoes);
}

// Without a script the dialog takes its default button: confirmed, the run starts with the
// dialog's list, "_NL" copies after the originals.
TEST_F(ExecucaoComDialogo, PadraoConfirmaEEntregaAListaAThread) {
    Opcoes().AnaliseSegundaOrdem = 1;
    Comb(1).SegundaOrdem = true;
    segora_teste::GravarConjunto(base, segora_teste::Portico());
    TFMain j;
    j.PlugIn = &registro;
    ASSERT_TRUE(j.ExecutarAnalise());
    ASSERT_TRUE(j.Calculos && j.Calculos->Iniciada());
    ASSERT_EQ(j.Calculos->Hipoteses, &j.Opcoes->Combinacoes());
    ASSERT_EQ(j.Calculos->Hipoteses->size(), 3u);
    EXPECT_EQ(j.Calculos->Hipoteses->back().Nome, "ELS_NL");
    EXPECT_EQ(Nome(2), "ELS_NL");
    j.Finalizar();
    EXPECT_FALSE(j.Calculos);
    EXPECT_FALSE(j.Opcoes);
}

TEST_F(ExecucaoComDialogo, ErroNoLadoDaJanelaMostraAvisoERespostaZero) {
    QWidget principal;
    registro.FormHost = &principal;
    QWidget* dono = nullptr;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        dono = d.parentWidget();
        throw std::runtime_error("falha da janela");
        return plat::IDOK;
    }));
    ExecutarGo(&registro);
    EXPECT_EQ(dono, nullptr); // the options dialog has no owner
    const auto avisos = ui.Mostrados();
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.back().texto, "Ocorreu um erro, revise toda a estrutura antes de proseguir. \n"
                                   " Caso o erro persista entre em contato com o suporte.");
    EXPECT_EQ(avisos.back().icone, plat::IconeMsg::Aviso);
    EXPECT_EQ(avisos.back().botoes, plat::BotoesMsg::OK);
    EXPECT_EQ(Resposta("sucesso"), "0");
    EXPECT_EQ(Resposta("sucesso2Ord"), "0");

    // Confirmed, the progress window is the host window's.
    segora_teste::GravarConjunto(base, segora_teste::Portico());
    ui.ResponderModal(plat::PassoDialogo([](QDialog& d) {
        dynamic_cast<TFrm_Analise&>(d).But_OK->click();
        return d.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
    }));
    // The report-options form, then the progress window.
    for (int i = 0; i < 2; ++i)
        ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
            if (d.objectName() == "FMain") dono = d.parentWidget();
            return plat::IDOK;
        }));
    dono = nullptr;
    ExecutarGo(&registro);
    EXPECT_EQ(dono, &principal);
    registro.FormHost = nullptr;
}

} // namespace
