// The loads page's commands as the user runs them through the interpreter: the picks go through
// the real prompts, the values through the real tool form (its window answered by the script),
// and every test compares the loads of each state before and after.
#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <functional>

#include "C_Carga.h"
#include "F_Ferramentas.h"
#include "HarnessComandos.h"
#include "Numeros.h"
#include "ServicosShell.h"
#include "U_TiposBarra.h"
#include "FormularioQt.h"

namespace {

class AcoesTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->Pagina = 2;
        v->IniciarDesfazer();
        Frm_Ferramentas = &form;
        // A plan frame: two columns and a beam, all frame bars.
        b0 = B(Barra(0, 0, 0, 0, 300, 0, TIPO_PORTICO_ESPACIAL));
        b1 = B(Barra(0, 300, 0, 400, 300, 0, TIPO_PORTICO_ESPACIAL));
        b2 = B(Barra(400, 300, 0, 400, 0, 0, TIPO_PORTICO_ESPACIAL));
        n0 = b0->NoInicial;
        n1 = b0->NoFinal;
        n2 = b1->NoFinal;
        n3 = b2->NoFinal;
        Desenhar();
    }
    void TearDown() override {
        Frm_Ferramentas = nullptr;
        HarnessComandos::TearDown();
    }

    CLinha* B(int i) { return Geo().Barras.Barra(i); }
    CCarregamentos& C() { return v->Modelo->Carregamentos; }

    CCConcentrada* Nodal(CPonto* no, int estado, std::array<float, 6> valores) {
        auto* c = new CCConcentrada(no);
        std::copy(valores.begin(), valores.begin() + 3, c->F);
        std::copy(valores.begin() + 3, valores.end(), c->M);
        c->Estado = estado;
        c->Numero = C().Concentradas.Add(c);
        return c;
    }
    void Forca(CLinha* b, int estado, int eixo, int forma, double qi, double qf = 0) {
        ASSERT_TRUE(C().Distribuidas.AdicionarForca(qi, qf, eixo, forma, estado, b));
    }
    void Torcao(CLinha* b, int estado, double valor) { C().Distribuidas.AdicionarMomento(valor, b, false, estado); }

    // Every load as a line, sorted: "e<state> n<node> F fx fy fz M mx my mz" (node by its
    // position) and "e<state> b<bar> <axis>/<shape> qi qf" or "e<state> b<bar> torção qi".
    std::vector<std::string> Cargas() {
        std::vector<std::string> r;
        for (CEntidade* e : C().Concentradas) {
            auto* c = static_cast<CCConcentrada*>(e);
            r.push_back(plat::FormatarC("e%d n%d F %g %g %g M %g %g %g", c->Estado, Geo().Nos.IndexOf(c->No),
                                        double(c->F[0]), double(c->F[1]), double(c->F[2]), double(c->M[0]),
                                        double(c->M[1]), double(c->M[2])));
        }
        for (CEntidade* e : C().Distribuidas) {
            auto* d = static_cast<CCDistribuida*>(e);
            const int barra = Geo().Barras.IndexOf(d->Barra);
            r.push_back(d->DeForca ? plat::FormatarC("e%d b%d %d/%d %g %g", d->Estado, barra, d->Eixo, d->Forma,
                                                     d->Qi, d->Qf)
                                   : plat::FormatarC("e%d b%d torção %g", d->Estado, barra, d->Qi));
        }
        std::sort(r.begin(), r.end());
        return r;
    }

    // Picks these entities in the running selection prompt and ends it.
    ItemRoteiro Escolher(std::vector<CEntidade*> entidades) {
        return Tarefa([entidades] {
                   for (CEntidade* e : entidades)
                       e->Selecionado = true;
               }) +
               "ENTER";
    }
    // A window dragged between two model points of the plan (the real pick, loads included).
    ItemRoteiro Janela(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(a, b, c, d);
    }
    // The next run of the tool form: what the user does in it, then the button.
    void Formulario(std::function<void(TFrm_Ferramentas&)> preencher, plat::Botao botao = plat::IDOK) {
        ui.ResponderModal(plat::PassoDialogo([this, preencher, botao](QDialog&) {
            if (preencher) preencher(form);
            return static_cast<int>(botao);
        }));
    }
    int Resultado(const std::string& texto) const {
        for (auto it = Resultados.rbegin(); it != Resultados.rend(); ++it)
            if (it->first == texto) return it->second;
        return -1;
    }
    // Idle again, nothing left selected.
    void Ocioso() {
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(Prompt, "Comando:");
        EXPECT_EQ(Geo().Barras.ContarSelecionados() + Geo().Nos.ContarSelecionados(), 0);
    }

    TFrm_Ferramentas form;
    CLinha *b0 = nullptr, *b1 = nullptr, *b2 = nullptr;
    CPonto *n0 = nullptr, *n1 = nullptr, *n2 = nullptr, *n3 = nullptr;
};

TEST_F(AcoesTeste, CdGravidadeNegativaGrelhaRecusadaEValorZeroRepeteOFormulario) {
    const CLinha* grelha = B(Barra(0, 0, 0, 400, 0, 0, TIPO_GRELHA));
    Desenhar();
    // Gravity 5 on a uniform shape: the value comes in negative and the grid bar takes it.
    Formulario([](TFrm_Ferramentas& f) {
        f.Clicar("rb_gg");
        f.Digitar("Edt_F0", "5");
    });
    Executar({"CD", Escolher({b1, const_cast<CLinha*>(grelha)})});
    EXPECT_EQ(Resultado("CD"), 1);
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 b1 8/1 -5 0", "e0 b3 8/1 -5 0"}));
    EXPECT_EQ(v->UltimoComando, "CD");
    Ocioso();

    // Local Y (the form offers its varying shape): the frame bar gets it, the grid bar a
    // message line. OK with a value left at 0 shows the message box and keeps the form open.
    bool fechou = true;
    Formulario([&](TFrm_Ferramentas& f) {
        fechou = f.Btn_OKClick();
        f.Digitar("Edt_F0", "2");
        f.Digitar("Edt_F1", "4");
        f.Btn_OKClick();
    });
    ui.Responder(plat::IDOK);
    const std::size_t marca = Mensagens.Linhas.size();
    Executar({"CD", Escolher({b0, const_cast<CLinha*>(grelha)})});
    EXPECT_FALSE(fechou);
    EXPECT_EQ(ui.RespostasPendentes(), 0u);
    bool avisou = false;
    for (const auto& t : ui.Mostrados())
        avisou = avisou || t.texto == "O valor de qL inicial deve ser diferente de zero!";
    EXPECT_TRUE(avisou);
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 b0 2/6 2 4", "e0 b1 8/1 -5 0", "e0 b3 8/1 -5 0"}));
    const std::vector<std::string> linhas = Mensagens.Desde(marca);
    EXPECT_NE(std::find(linhas.begin(), linhas.end(),
                        "Não foi possível adicionar carga na barra 4, não é permitido adicionar carga distribuida em "
                        "barras do tipo Grelha fora do eixo Z no sistema Global."),
              linhas.end());

    // Two undo steps, one per command.
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);
    v->Desfazer();
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 b1 8/1 -5 0", "e0 b3 8/1 -5 0"}));
}

TEST_F(AcoesTeste, CdMomentoSomaAoExistenteECancelarNaoMudaNada) {
    Torcao(b1, 0, 1.5);
    Formulario([](TFrm_Ferramentas& f) {
        f.Clicar("rb_mom");
        f.Digitar("Edt_F0", "2");
    });
    Executar({"CD", Escolher({b1})});
    EXPECT_EQ(Cargas(), std::vector<std::string>{"e0 b1 torção 3.5"});

    const std::size_t passos = v->ListaDesfazer.Count();
    Formulario([](TFrm_Ferramentas& f) { f.Digitar("Edt_F0", "9"); }, plat::IDCANCEL);
    Executar({"CD", Escolher({b0})});
    EXPECT_EQ(Cargas(), std::vector<std::string>{"e0 b1 torção 3.5"});
    EXPECT_EQ(v->ListaDesfazer.Count(), passos);
    Ocioso();

    // Without anyone to change the zero (a batch run takes the default button), the form is
    // refused, not shown forever.
    Executar({"CD", Escolher({b0})});
    EXPECT_EQ(Cargas(), std::vector<std::string>{"e0 b1 torção 3.5"});
    EXPECT_EQ(v->ListaDesfazer.Count(), passos);

    // Nothing picked: refused, no form.
    Executar({"CD", "ENTER"});
    EXPECT_EQ(Resultado("CD"), 0);
    EXPECT_TRUE(Mensagens.Contem("Nenhuma linha foi selecionada."));
}

TEST_F(AcoesTeste, EstadoTravadoRecusaOsComandosQueEscrevemNele) {
    C().AdicionarEstado("Peso");
    C().TravarEstado("peso");
    C().SetEstadoAtual(1);
    Nodal(n1, 1, {0, 0, -10, 0, 0, 0});
    const std::vector<std::string> antes = Cargas();
    for (const char* comando : {"CD", "CC", "CCN", "ERASE"}) {
        SCOPED_TRACE(comando);
        Mensagens.Limpar();
        Executar({comando});
        EXPECT_EQ(Resultado(comando), 0);
        EXPECT_TRUE(Mensagens.Contem("O estado está travado."));
        EXPECT_TRUE(v->Ocioso());
    }
    EXPECT_EQ(Cargas(), antes);
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
}

TEST_F(AcoesTeste, CcCriaEditaEMantemOQueNaoFoiTocado) {
    // A node without load: the six edits start empty; Fz typed makes a load.
    std::array<std::string, 6> vistos;
    Formulario([&](TFrm_Ferramentas& f) {
        const char* edits[6] = {"Edt_FX", "Edt_FY", "Edt_FZ", "Edt_MX", "Edt_MY", "Edt_MZ"};
        for (int i = 0; i < 6; ++i)
            vistos[i] = f.Controle(edits[i]).Texto;
        f.Digitar("Edt_FZ", "-10");
    });
    Executar({"CC", Janela(-10, 290, 10, 310), "ENTER"});
    EXPECT_EQ(vistos, (std::array<std::string, 6>{}));
    EXPECT_EQ(form.Modo, 3);
    EXPECT_EQ(Cargas(), std::vector<std::string>{"e0 n1 F 0 0 -10 M 0 0 0"});
    Ocioso();

    // Two loads with different Fx: that edit starts empty and the other values show. Only Fy
    // typed: each load keeps its own Fx, and a value the form shows rounded stays exact.
    Nodal(n2, 0, {0.123456f, 0, -10, 0, 0, 0});
    Desenhar();
    std::string fx, fz;
    Formulario([&](TFrm_Ferramentas& f) {
        fx = f.Controle("Edt_FX").Texto;
        fz = f.Controle("Edt_FZ").Texto;
        f.Digitar("Edt_FY", "3");
    });
    Executar({"CC", Janela(-10, 290, 410, 310), "ENTER"});
    EXPECT_EQ(fx, "");
    EXPECT_EQ(fz, "-10.0");
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 n1 F 0 3 -10 M 0 0 0", "e0 n2 F 0.123456 3 -10 M 0 0 0"}));

    // Emptying every edit deletes the picked loads.
    Formulario([](TFrm_Ferramentas& f) {
        for (const char* e : {"Edt_FX", "Edt_FY", "Edt_FZ", "Edt_MX", "Edt_MY", "Edt_MZ"})
            f.Digitar(e, "");
    });
    Executar({"CC", Janela(390, 290, 410, 310), "ENTER"});
    EXPECT_EQ(Cargas(), std::vector<std::string>{"e0 n1 F 0 3 -10 M 0 0 0"});
}

TEST_F(AcoesTeste, CcMantemUmaCargaPorNoEEstadoESemCargaNula) {
    // Saving and reopening merges the loads of a node and state and drops a zero one, so CC
    // must leave the model as a reopened file would be.
    C().AdicionarEstado("B");
    Nodal(n1, 0, {0, 0, -10, 0, 0, 0});
    CCConcentrada* outra = Nodal(n2, 1, {0, 0, -7, 0, 0, 0});
    Nodal(n2, 0, {0, 0, -3, 0, 0, 0});
    const struct {
        std::vector<CEntidade*> escolhidos;
        const char* edicao;
        const char* texto;
        std::vector<std::string> depois;
    } casos[] = {
        // The node picked without its load: its load takes the value, no second one beside it.
        {{n1},
         "Edt_FX",
         "5",
         {"e0 n1 F 5 0 -10 M 0 0 0", "e0 n2 F 0 0 -3 M 0 0 0", "e1 n2 F 0 0 -7 M 0 0 0"}},
        // A zero load is not made.
        {{n3},
         "Edt_FZ",
         "0",
         {"e0 n1 F 5 0 -10 M 0 0 0", "e0 n2 F 0 0 -3 M 0 0 0", "e1 n2 F 0 0 -7 M 0 0 0"}},
        // A load of another state brought onto a node that has one in this state: one load.
        {{outra}, "Edt_FY", "2", {"e0 n1 F 5 0 -10 M 0 0 0", "e0 n2 F 0 2 -10 M 0 0 0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Formulario([&c](TFrm_Ferramentas& f) { f.Digitar(c.edicao, c.texto); });
        Executar({"CC", Escolher(c.escolhidos)});
        EXPECT_EQ(Cargas(), c.depois);
        Ocioso();
    }
}

TEST_F(AcoesTeste, CpCopiaBarraENoSemAOrigemETorcaoContinuaTorcao) {
    C().AdicionarEstado("B");
    Forca(b1, 0, EIXO_GRAVIDADE, 1, -2);
    Torcao(b1, 0, 0.5);
    Forca(b1, 1, EIXO_GRAVIDADE, 1, -7); // another state: not copied
    Nodal(n1, 0, {1, 0, -4, 0, 0, 0});
    Forca(b0, 0, EIXO_GRAVIDADE, 1, -1); // a target's own load of the same shape adds up
    Executar({"CP", Escolher({b1, n1}), Escolher({b0, b1, b2, n1, n3})});
    EXPECT_EQ(Resultado("CP"), 1);
    EXPECT_EQ(Cargas(), (std::vector<std::string>{
                            "e0 b0 8/1 -3 0", "e0 b0 torção 0.5", "e0 b1 8/1 -2 0", "e0 b1 torção 0.5",
                            "e0 b2 8/1 -2 0", "e0 b2 torção 0.5", "e0 n1 F 1 0 -4 M 0 0 0", "e0 n3 F 1 0 -4 M 0 0 0",
                            "e1 b1 8/1 -7 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Ocioso();

    // A wrong pick asks again; a cancelled second prompt gives 0 and changes nothing.
    const std::vector<std::string> antes = Cargas();
    Executar({"CP", Escolher({b0, b1}), Escolher({n0}), Esc()});
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta."));
    EXPECT_EQ(Resultado("CP"), 0);
    EXPECT_EQ(Cargas(), antes);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Ocioso();
}

TEST_F(AcoesTeste, CpParaMuitosAlvosMostraOProgressoEFechaNoFim) {
    Nodal(n1, 0, {0, 0, -4, 0, 0, 0});
    std::vector<CEntidade*> alvos;
    for (int i = 0; i < 201; ++i)
        alvos.push_back(B(Barra(i * 10.0f, 1000, 0, i * 10.0f + 5, 1000, 0))->NoInicial);
    CProgressoGravador progresso;
    DefinirProgressoAtual(&progresso);
    Executar({"CP", Escolher({n1}), Escolher(alvos)});
    DefinirProgressoAtual(nullptr);
    EXPECT_EQ(C().Concentradas.Count(), 202);
    ASSERT_GE(progresso.Eventos.size(), 3u);
    EXPECT_EQ(progresso.Eventos.front(), "Iniciar Copiando cargas distribuídas...");
    // The gauge moves in steps of more than 3: it ends at the last one before 100.
    const std::string ultimo = progresso.Eventos[progresso.Eventos.size() - 2];
    ASSERT_EQ(ultimo.rfind("Gauge ", 0), 0u);
    EXPECT_GE(std::stoi(ultimo.substr(6)), 96);
    EXPECT_EQ(progresso.Eventos.back(), "Fechar");
}

TEST_F(AcoesTeste, CopyPlanoCopiaCargasParaPlanosParalelos) {
    // Two frames in the vertical planes y = 0 and y = 500.
    Geo().Barras.LiberarTodas();
    Geo().Nos.LiberarTodas();
    auto portico = [this](float y) {
        std::array<CLinha*, 3> r{B(Barra(0, y, 0, 0, y, 300, TIPO_PORTICO_ESPACIAL)),
                                 B(Barra(0, y, 300, 400, y, 300, TIPO_PORTICO_ESPACIAL)),
                                 B(Barra(400, y, 300, 400, y, 0, TIPO_PORTICO_ESPACIAL))};
        return r;
    };
    const auto ref = portico(0);
    const auto alvo = portico(500);
    Desenhar();
    Forca(ref[1], 0, EIXO_GRAVIDADE, 1, -2);
    Torcao(ref[1], 0, 0.25);
    Nodal(ref[1]->NoInicial, 0, {5, 0, 0, 0, 0, 0});
    Nodal(ref[1]->NoFinal, 0, {0, 0, -8, 0, 0, 0});
    // The target's top right node already carries the same load: it gets no second one.
    Nodal(alvo[1]->NoFinal, 0, {0, 0, -8, 0, 0, 0});

    Executar({"COPY_PLANO", Escolher({ref[0], ref[1]}), Escolher({alvo[0], alvo[1]}), "ENTER"});
    EXPECT_EQ(Resultado("COPY_PLANO"), 1);
    const int topoEsq = Geo().Nos.IndexOf(alvo[1]->NoInicial), topoDir = Geo().Nos.IndexOf(alvo[1]->NoFinal);
    const int b = Geo().Barras.IndexOf(alvo[1]);
    std::vector<std::string> esperado{
        plat::FormatarC("e0 b%d 8/1 -2 0", b),
        plat::FormatarC("e0 b%d torção 0.25", b),
        plat::FormatarC("e0 n%d F 5 0 0 M 0 0 0", topoEsq),
        plat::FormatarC("e0 n%d F 0 0 -8 M 0 0 0", topoDir),
        "e0 b1 8/1 -2 0",
        "e0 b1 torção 0.25",
        plat::FormatarC("e0 n%d F 5 0 0 M 0 0 0", Geo().Nos.IndexOf(ref[1]->NoInicial)),
        plat::FormatarC("e0 n%d F 0 0 -8 M 0 0 0", Geo().Nos.IndexOf(ref[1]->NoFinal)),
    };
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(Cargas(), esperado);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Ocioso();
    for (CEntidade* e : Geo().Barras)
        EXPECT_EQ(e->Marca, -1);

    // A target plane that matches nothing, and a cancel: 0, nothing changes.
    const std::vector<std::string> antes = Cargas();
    const CLinha* solta = B(Barra(1000, 1000, 0, 1000, 1000, 50, TIPO_PORTICO_ESPACIAL));
    const CLinha* solta2 = B(Barra(1000, 1000, 50, 1030, 1000, 50, TIPO_PORTICO_ESPACIAL));
    Desenhar();
    Executar({"COPY_PLANO", Escolher({ref[0], ref[1]}),
              Escolher({const_cast<CLinha*>(solta), const_cast<CLinha*>(solta2)}), "ENTER"});
    EXPECT_EQ(Resultado("COPY_PLANO"), 0);
    EXPECT_TRUE(Mensagens.Contem("Não foi possível ligar os planos."));
    Executar({"COPY_PLANO", Escolher({ref[0], ref[1]}), Esc()});
    EXPECT_EQ(Resultado("COPY_PLANO"), 0);
    // Three bars are asked again; two skew bars end the command.
    Mensagens.Limpar();
    Executar({"COPY_PLANO", Escolher({ref[0], ref[1], ref[2]}), Escolher({ref[0], alvo[1]})});
    EXPECT_TRUE(Mensagens.Contem("Selecione apenas 2 barras!"));
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta, as barras devem ser coplanares."));
    EXPECT_EQ(Resultado("COPY_PLANO"), 0);
    EXPECT_EQ(Cargas(), antes);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(AcoesTeste, EraseOfereceSoAsDirecoesPresentesEApagaPorDirecao) {
    C().AdicionarEstado("B");
    Nodal(n1, 0, {0, 0, -10, 0, 0, 0});
    Nodal(n2, 0, {0, 0, -10, 3, 0, 0});
    Nodal(n2, 1, {0, 0, -10, 0, 0, 0}); // another state
    Forca(b1, 0, EIXO_GRAVIDADE, 1, -2);
    Torcao(b1, 0, 0.5);
    std::vector<std::string> habilitadas;
    Formulario([&](TFrm_Ferramentas& f) {
        for (const char* c : {"rb_del_ly", "rb_del_lz", "rb_del_gx", "rb_del_gy", "rb_del_gz", "rb_del_gg",
                              "rb_del_mom", "cb_mx", "cb_my", "cb_mz"})
            if (f.Controle(c).Habilitado) habilitadas.push_back(c);
        // Only Fz and the gravity load go.
        f.Clicar("cb_mx");
        f.Clicar("rb_del_mom");
    });
    Executar({"ERASE", Escolher({b1, n1, n2})});
    EXPECT_EQ(form.Modo, 10);
    EXPECT_EQ(habilitadas, (std::vector<std::string>{"rb_del_gz", "rb_del_gg", "rb_del_mom", "cb_mx"}));
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 b1 torção 0.5", "e0 n2 F 0 0 0 M 3 0 0",
                                                  "e1 n2 F 0 0 -10 M 0 0 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Ocioso();

    // Nothing under the pick; and a cancelled form changes nothing and takes no snapshot.
    Executar({"ERASE", Escolher({b2})});
    EXPECT_TRUE(Mensagens.Contem("Nenhum elemento selecionado."));
    Formulario([](TFrm_Ferramentas& f) { f.Clicar("btn_todas"); }, plat::IDCANCEL);
    Executar({"ERASE", Escolher({b1, n2})});
    EXPECT_EQ(Cargas().size(), 3u);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Ocioso();
}

TEST_F(AcoesTeste, CpeaCriaOPrimeiroNomeLivreComCopiaDoEstadoAtual) {
    C().NomesEstados.Clear();
    C().NomesEstados.Add("Estado1");
    C().NomesEstados.Add("estado3");
    C().SetEstadoAtual(1);
    Forca(b1, 1, EIXO_LOCAL_Y, 4, 1, 3);
    Torcao(b1, 1, 0.5);
    Nodal(n1, 1, {1, 2, 3, 4, 5, 6});
    Nodal(n2, 0, {0, 0, -1, 0, 0, 0}); // another state: not copied
    Pedidos.clear();
    Executar({"CPEA"});
    EXPECT_EQ(C().NumeroEstados(), 3);
    EXPECT_EQ(C().NomeEstado(2), "Estado2");
    EXPECT_EQ(C().GetEstadoAtual(), 1);
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 n2 F 0 0 -1 M 0 0 0", "e1 b1 2/4 1 3", "e1 b1 torção 0.5",
                                                  "e1 n1 F 1 2 3 M 4 5 6", "e2 b1 2/4 1 3", "e2 b1 torção 0.5",
                                                  "e2 n1 F 1 2 3 M 4 5 6"}));
    EXPECT_NE(std::find(Pedidos.begin(), Pedidos.end(), "UPDATE_IHM"), Pedidos.end());
    v->Desfazer();
    EXPECT_EQ(C().NumeroEstados(), 2);
    EXPECT_EQ(Cargas().size(), 4u);

    // Never past the most states a model holds.
    while (C().NumeroEstados() < MaximoEstados)
        C().AdicionarEstado("E" + std::to_string(C().NumeroEstados()));
    Executar({"CPEA"});
    EXPECT_EQ(C().NumeroEstados(), MaximoEstados);
    EXPECT_TRUE(Mensagens.Contem("Não é permitido inserir mais de 250 estados."));
}

// The commands that add loads to many bars or nodes at once read each bar's and node's loads
// once: a load the command itself adds still takes the next addition to its bar, a node's
// first load in the state takes the values, and each command is one undo step.
TEST_F(AcoesTeste, CargasEmMuitasBarrasENosSomamComoUmaAUma) {
    C().AdicionarEstado("B");
    const auto segunda = [this](CLinha* b, int eixo, double qi) {
        // A second force of the same bar, state, direction and shape, as an old file may hold.
        auto* d = new CCDistribuida();
        d->Barra = b;
        d->DeForca = true;
        d->Eixo = eixo;
        d->Forma = 1;
        d->Qi = qi;
        d->Estado = 0;
        d->Numero = C().Distribuidas.Add(d);
    };
    const struct {
        const char* nome;
        std::function<void()> antes;
        std::vector<ItemRoteiro> roteiro;
        std::function<void(TFrm_Ferramentas&)> formulario;
        std::vector<std::string> depois;
    } casos[] = {
        // Same shape adds up, another shape is replaced, another state's load stays beside.
        {"CD",
         [&] {
             Forca(b0, 0, EIXO_GRAVIDADE, 1, -2);
             Forca(b1, 0, EIXO_GRAVIDADE, 4, -1, -3);
             Forca(b2, 1, EIXO_GRAVIDADE, 1, -7);
         },
         {"CD", Escolher({b0, b1, b2})},
         [](TFrm_Ferramentas& f) {
             f.Clicar("rb_gg");
             f.Digitar("Edt_F0", "5");
         },
         {"e0 b0 8/1 -7 0", "e0 b1 8/1 -5 0", "e0 b2 8/1 -5 0", "e1 b2 8/1 -7 0"}},
        // The copy of the first force takes the second one of its bar.
        {"CPEA",
         [&] {
             Forca(b0, 0, EIXO_LOCAL_Y, 1, 2);
             segunda(b0, EIXO_LOCAL_Y, 3);
             Torcao(b1, 0, 0.5);
         },
         {"CPEA"},
         nullptr,
         {"e0 b0 2/1 2 0", "e0 b0 2/1 3 0", "e0 b1 torção 0.5", "e2 b0 2/1 5 0", "e2 b1 torção 0.5"}},
        // A node's first load in the state takes the value and absorbs its second one; a node
        // with a load of another state only gets a new one.
        {"CC",
         [&] {
             Nodal(n1, 0, {1, 0, 0, 0, 0, 0});
             Nodal(n2, 0, {0, 0, -1, 0, 0, 0});
             Nodal(n2, 0, {0, 0, -2, 0, 0, 0});
             Nodal(n3, 1, {0, 0, -7, 0, 0, 0});
         },
         {"CC", Escolher({n1, n2, n3})},
         [](TFrm_Ferramentas& f) { f.Digitar("Edt_FY", "4"); },
         {"e0 n1 F 1 4 0 M 0 0 0", "e0 n2 F 0 4 -3 M 0 0 0", "e0 n3 F 0 4 0 M 0 0 0", "e1 n3 F 0 0 -7 M 0 0 0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        C().Concentradas.LiberarTodas();
        C().Distribuidas.LiberarTodas();
        while (C().NumeroEstados() > 2)
            v->Modelo->ExcluirEstado(C().NumeroEstados() - 1);
        v->LimparDesfazer();
        c.antes();
        Desenhar();
        if (c.formulario) Formulario(c.formulario);
        Executar(c.roteiro);
        EXPECT_EQ(Cargas(), c.depois);
        EXPECT_EQ(v->ListaDesfazer.Count(), 1);
        EXPECT_TRUE(v->Alterado());
        Ocioso();
    }
}

TEST_F(AcoesTeste, DelEstadoRemoveOEstadoComSuasCargasECombinacoes) {
    struct Caso {
        int estados;
        const char* texto;
        const char* mensagem;
    };
    const Caso recusas[] = {
        {1, "DEL_ESTADO=0", "Erro: A estrutura não pode ficar sem estados de ações"},
        {3, "DEL_ESTADO=7", "Erro: Estado inválido (8)"},
        {3, "del_estado=-1", "Erro: Estado inválido (0)"},
    };
    for (const Caso& c : recusas) {
        SCOPED_TRACE(c.texto);
        while (C().NumeroEstados() < c.estados)
            C().AdicionarEstado("S" + std::to_string(C().NumeroEstados()));
        Executar({c.texto});
        EXPECT_EQ(Resultado(c.texto), 1);
        EXPECT_TRUE(Mensagens.Contem(c.mensagem));
        EXPECT_EQ(C().NumeroEstados(), c.estados);
    }
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);

    Nodal(n1, 0, {0, 0, -1, 0, 0, 0});
    Nodal(n1, 1, {0, 0, -2, 0, 0, 0});
    Forca(b1, 2, EIXO_GRAVIDADE, 1, -3);
    S_Combinacao* comb = v->Modelo->AdicionarCombinacao("C1");
    comb->Gama[0] = 1.1f;
    comb->Gama[1] = 1.2f;
    comb->Gama[2] = 1.3f;
    v->Modelo->Opcoes.EstadoTemperatura = 2;
    Executar({"DEL_ESTADO=1"});
    EXPECT_TRUE(Mensagens.Contem("Removendo as cargas do 2º estado (S1) ... OK"));
    EXPECT_EQ(C().NumeroEstados(), 2);
    EXPECT_EQ(C().NomeEstado(1), "S2");
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 n1 F 0 0 -1 M 0 0 0", "e1 b1 8/1 -3 0"}));
    EXPECT_FLOAT_EQ(comb->Gama[1], 1.3f);
    EXPECT_EQ(v->Modelo->Opcoes.EstadoTemperatura, 1); // the state after S1 moved down
    v->Modelo->AdicionarCombinacao("C2");
    v->Desfazer();
    EXPECT_EQ(C().NumeroEstados(), 3);
    EXPECT_EQ(Cargas().size(), 3u);
    // The combinations come back with their states, in the same record.
    ASSERT_EQ(v->Modelo->Combinacoes.Count(), 1);
    EXPECT_EQ(v->Modelo->Combinacao(0), comb);
    EXPECT_FLOAT_EQ(comb->Gama[1], 1.2f);
    EXPECT_FLOAT_EQ(comb->Gama[2], 1.3f);
    EXPECT_EQ(v->Modelo->Opcoes.EstadoTemperatura, 2);
    v->Refazer();
    EXPECT_EQ(C().NumeroEstados(), 2);
    EXPECT_FLOAT_EQ(comb->Gama[1], 1.3f);
    EXPECT_EQ(v->Modelo->Combinacoes.Count(), 2);
    EXPECT_EQ(v->Modelo->Opcoes.EstadoTemperatura, 1);
}

TEST_F(AcoesTeste, CcnRepartePelaQuantidadeDeNosERecusaNenhumNo) {
    Nodal(n1, 0, {0, 0, -150, 0, 0, 0});
    Nodal(n2, 0, {7, 0, -250, 0, 0, 0});
    // Every node of the plan: the four get Fx = |-400| / 4 x 0.003, n2 losing its old Fx.
    Executar({"CCN", Janela(-10, 290, 410, 310), "ENTER", Janela(-10, -10, 410, 310), "ENTER", "ENTER", "0.003"});
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 n0 F 0.3 0 0 M 0 0 0", "e0 n1 F 0.3 0 -150 M 0 0 0",
                                                  "e0 n2 F 0.3 0 -250 M 0 0 0", "e0 n3 F 0.3 0 0 M 0 0 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Ocioso();

    // Direction Y on two nodes: |-400| / 2 x -0.01.
    Executar({"CCN", Janela(-10, 290, 410, 310), "ENTER", Escolher({n0, n3}), "Y", "-0.01"});
    EXPECT_EQ(Cargas()[0], "e0 n0 F 0.3 -2 0 M 0 0 0");

    // No node to share the load: refused before anything is asked or changed.
    const std::vector<std::string> antes = Cargas();
    Executar({"CCN", Janela(-10, 290, 410, 310), "ENTER", "ENTER"});
    EXPECT_TRUE(Mensagens.Contem("Nenhum ponto foi selecionado para receber a carga nocional."));
    EXPECT_EQ(Cargas(), antes);
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);
    Ocioso();
}

TEST_F(AcoesTeste, CdtoCcPrecisaDeTresEstados) {
    const CLinha* trelica = B(Barra(0, 0, 0, 400, 0, 0, TIPO_TRELICA_ESPACIAL));
    Executar({"CdtoCc"});
    EXPECT_TRUE(Mensagens.Contem("CD to CC precisa de ao menos 3 estados de ações: nada foi alterado."));
    EXPECT_TRUE(Cargas().empty());
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);

    C().AdicionarEstado("B");
    C().AdicionarEstado("C");
    Nodal(trelica->NoInicial, 2, {0, 0, -1, 0, 0, 0});
    Executar({"cdtocc"});
    // 400 x 0.0231 x 0.5 = 4.62 at each end, in the third state.
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e2 n0 F 0 0 -5.62 M 0 0 0", "e2 n3 F 0 0 -4.62 M 0 0 0"}));
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
}

TEST_F(AcoesTeste, ConcentrarDaAsReacoesDeCadaForcaComUmPassoDeDesfazer) {
    C().AdicionarEstado("B");
    Forca(b1, 0, EIXO_GRAVIDADE, 1, -2); // uniform: 400 x 2 / 2 = 400 at each end
    Forca(b0, 1, EIXO_GLOBAL_Z, 4, 2, 8); // from 2 to 8 on 300: 600 and 900
    Forca(b2, 1, EIXO_GLOBAL_X, 1, 1);    // along global X: 150 in Fx
    Torcao(b1, 0, 9);                     // a torsion moment gives no force
    Executar({"Concentrar"});
    EXPECT_EQ(Cargas(), (std::vector<std::string>{"e0 b1 8/1 -2 0", "e0 b1 torção 9", "e0 n1 F 0 0 -400 M 0 0 0",
                                                  "e0 n2 F 0 0 -400 M 0 0 0", "e1 b0 7/4 2 8", "e1 b2 5/1 1 0",
                                                  "e1 n0 F 0 0 600 M 0 0 0", "e1 n1 F 0 0 900 M 0 0 0",
                                                  "e1 n2 F 150 0 0 M 0 0 0", "e1 n3 F 150 0 0 M 0 0 0"}));
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    v->Desfazer();
    EXPECT_EQ(Cargas().size(), 4u);
}

// The reactions by hand of loads the analysis applies over the projection or along a local
// axis: a rafter L = 500 with a plan of 400 carries q per plan length, a column's local y is
// horizontal.
TEST_F(AcoesTeste, ConcentrarUsaAProjecaoEOsEixosLocais) {
    const struct {
        float x2, y2, z2; // end of a bar from (1000, 0, 0)
        int eixo, forma;
        double qi, qf;
        double fHorizontal, fz; // expected |horizontal| and Fz at the start and at the end
        double fHorizontalFim, fzFim;
    } casos[] = {
        {1400, 0, 300, EIXO_GRAVIDADE, 2, -2, 0, 0, -400, 0, -400}, // plan 400: -2 x 400 / 2
        {1400, 0, 300, EIXO_GLOBAL_Z, 5, -2, -4, 0, -400 * 4 / 3., 0, -400 * 5 / 3.}, // 400 (2qi+qf)/6
        {1400, 0, 300, EIXO_GLOBAL_X, 2, 3, 0, 450, 0, 450, 0},     // across X the projection is 300
        {1400, 0, 300, EIXO_GRAVIDADE, 1, -2, 0, 0, -500, 0, -500}, // along the bar: the full 500
        {1000, 0, 300, EIXO_LOCAL_Y, 3, -2, 0, 300, 0, 300, 0},     // vertical column: horizontal
        {1000, 0, 300, EIXO_LOCAL_Z, 6, 1, 3, 250, 0, 350, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.eixo) + "/" + std::to_string(c.forma) + " " + std::to_string(c.z2));
        v->NovoModelo();
        v->IniciarDesfazer();
        CLinha* b = B(Barra(1000, 0, 0, c.x2, c.y2, c.z2, TIPO_PORTICO_ESPACIAL));
        Forca(b, 0, c.eixo, c.forma, c.qi, c.qf);
        Executar({"Concentrar"});
        const double esperado[2][2] = {{c.fHorizontal, c.fz}, {c.fHorizontalFim, c.fzFim}};
        int k = 0;
        for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
            const CCConcentrada* carga = nullptr;
            for (CEntidade* e : C().Concentradas)
                if (static_cast<CCConcentrada*>(e)->No == no) carga = static_cast<CCConcentrada*>(e);
            ASSERT_NE(carga, nullptr);
            EXPECT_NEAR(std::hypot(carga->F[0], carga->F[1]), esperado[k][0], 1e-3) << k;
            EXPECT_NEAR(carga->F[2], esperado[k][1], 1e-3) << k;
            ++k;
        }
        EXPECT_TRUE(v->Ocioso());
    }
}

TEST_F(AcoesTeste, TextosQueNaoSaoDaPaginaEAmpulheta) {
    for (const char* texto : {"CDX", "DEL_ESTADO", "LINE", "CPE"}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(v->ComandoAcoes(texto), 0);
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    EXPECT_EQ(v->ComandoAcoes("CPEA"), 0);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(C().NumeroEstados(), 1);
}

} // namespace
