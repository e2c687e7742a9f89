// Every typed command of the geometry and loads pages that takes a selection, on generated
// frames (PorticoGerado.h), one line per command and frame:
//     command <NAME> <nx>x<ny>x<nz>: one bar S s, all S s (R x save)
// then the targets: "all" within 4 times the save of the same project, one bar within 0.5 s
// (informational, never a failing exit).
//
//     build/bench/bench_comandos [40x40x22 12x12x10 ...] [--limite S] [--redesenho]
//
// --redesenho prints only each frame's line (its save and redraws), no command.
// The default frame is 40x40x22 (99,120 bars). The child alone runs the steps from a given one on,
// printing each as it ends, only those whose name holds FILTRO when one is given (DUP_um, _um, ...;
// a list split by commas picks the steps that hold any of its parts: MOVE_um,DIV_um):
//     build/bench/bench_comandos --filho 40x40x22 /tmp/pasta 0 [FILTRO]
// Each frame is built in a view of a child process
// of its own (its own work and settings folders), saved once by the native writer (the
// save's time is the measure the ratios take), drawn in the program's 3D view and then each
// command is typed as a user types it, through the input queue and the view's command
// interpreter: the command, the selection (a window dragged around the last bar, a corner
// column on top, or "tudo" for everything), ENTER, and the answers of its prompts, forms and
// dialogs:
//     MOVE, STRETCH   base 0,0,0, final 0,0,1 (STRETCH picks the nodes)
//     DUP             base 0,0,0, final beside the frame in x, Esc
//     ARRAY           plane XZ, rectangular, 1 row, 2 columns, the second beside the frame
//     MIRROR          the line x = -5 m, originals kept
//     MIRROR3D        the XY plane, originals kept
//     ROTATE          about Z, base 0,0,0, 90 degrees, moved
//     SCALE           base 0,0,0, factor 2
//     DIV             2 parts
//     INVERT, ERASE   nothing more (ERASE of the geometry page deletes the bars)
//     RENUM           the dialog's OK with its proposed order; all: from number 1
//     UNIR            one bar: the last bar halved by a typed DIV beforehand (not timed), the
//                     window picks both halves and they are joined; all: the frame is no single
//                     chain, so nothing changes and no undo step is taken
//     CC              the load form with Fz -10 typed, OK
//     CD              the load form with gravity 5 typed, OK
//     ERASE loads     the loads page's ERASE, its form's OK (one bar: a CD typed on it
//                     beforehand, not timed)
//     CPEA            takes no selection: one run, shown under "all"
// The frame's line gives the save and one redraw of the whole model on the geometry and the
// loads page (the loads drawn), the part of each command that does not depend on its selection.
// Commands that grow the model ("all" DUP, ARRAY, MIRROR, MIRROR3D, DIV) grow it as a user's
// would. Each step ends when the command answers, its undo snapshot included (the snapshot's
// file follows on its own thread, awaited before the next step), and must have done what it
// should - the bar count it gives, one undo step, the interpreter idle - or it prints "failed".
// Between steps the command is undone (not timed), so each runs on the model as built. A step
// that runs past the limit (default 600 s) is stopped and prints "-"; the steps after it run in
// a new child.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "BenchComum.h"
#include "CanvasImagem.h"
#include "D_Renum.h"
#include "F_Ferramentas.h"
#include "FormularioQt.h"
#include "Numeros.h"
#include "PorticoGerado.h"
#include "Texto.h"
#include "UiRoteiro.h"

namespace {

using namespace bench;

const Quadro QuadroPadrao = {40, 40, 22};
constexpr float Vao = 5.0f; // the frames' bay (PorticoGerado.h)

// What a step knows of the model it runs on.
struct Contexto {
    CGfx3D& v;
    plat::UiRoteiro& ui;
    TFrm_Ferramentas& form;
    int barras = 0;  // before the step
    bool uma = true; // one bar, or "tudo"
    float ladoX = 0; // an offset in x that takes a copy clear of the frame
};

enum class Preparo { Nenhum, Dividir, CargaDistribuida };

struct Comando {
    const char* nome;  // as the line shows it
    const char* passo; // its name in the child's report (no blanks)
    int pagina;
    const char* texto; // typed
    bool seleciona;    // takes a selection
    // The answers after the selection's ENTER.
    std::function<std::vector<plat::Entrada>(const Contexto&)> respostas;
    // The bar count the command leaves (given the count before it).
    std::function<int(const Contexto&)> barrasDepois;
    // Typed on the bar before the timed command (one bar only), undone with it.
    Preparo preparo = Preparo::Nenhum;
    // The form or dialog answers the command takes, queued before it runs.
    std::function<void(Contexto&)> formularios;
    // Undo steps the command takes on "tudo" (UNIR takes none on the frame).
    int desfazerTudo = 1;
};

std::vector<plat::Entrada> Linhas(std::initializer_list<std::string> linhas) {
    std::vector<plat::Entrada> r;
    for (const std::string& l : linhas)
        r.push_back(Teclado::Linha(l));
    return r;
}
plat::Entrada Esc() {
    plat::Entrada e;
    e.Tipo = plat::TipoEntrada::Esc;
    return e;
}
std::string Ponto(float x, float y, float z) {
    return plat::FormatarC("%g,%g,%g", double(x), double(y), double(z));
}
int Iguais(const Contexto& c) {
    return c.barras;
}
int Dobro(const Contexto& c) {
    return c.uma ? c.barras + 1 : 2 * c.barras;
}
// The tool form's next run: what the user types in it, then OK.
void Formulario(Contexto& c, std::function<void(TFrm_Ferramentas&)> preencher) {
    TFrm_Ferramentas* form = &c.form;
    c.ui.ResponderModal(plat::PassoDialogo([form, preencher](QDialog&) {
        preencher(*form);
        return int(plat::IDOK);
    }));
}
void CdGravidade(Contexto& c) {
    Formulario(c, [](TFrm_Ferramentas& f) {
        f.Clicar("rb_gg");
        f.Digitar("Edt_F0", "5");
    });
}

Comando C(const char* nome, const char* passo, int pagina, const char* texto, bool seleciona,
          std::function<std::vector<plat::Entrada>(const Contexto&)> respostas,
          std::function<int(const Contexto&)> barrasDepois, Preparo preparo = Preparo::Nenhum,
          std::function<void(Contexto&)> formularios = nullptr, int desfazerTudo = 1) {
    return {nome,
            passo,
            pagina,
            texto,
            seleciona,
            std::move(respostas),
            std::move(barrasDepois),
            preparo,
            std::move(formularios),
            desfazerTudo};
}

const std::vector<Comando>& Comandos() {
    using plat::Entrada;
    static const std::vector<Comando> tabela = {
        C(
            "MOVE", "MOVE", CGfx3D::PaginaGeometria, "MOVE", true,
            [](const Contexto&) {
                return Linhas({"0,0,0", "0,0,1"});
            },
            Iguais),
        C(
            "DUP", "DUP", CGfx3D::PaginaGeometria, "DUP", true,
            [](const Contexto& c) {
                auto r = Linhas({"0,0,0", Ponto(c.ladoX, 0, 0)});
                r.push_back(Esc());
                return r;
            },
            Dobro),
        C(
            "ARRAY", "ARRAY", CGfx3D::PaginaGeometria, "ARRAY", true,
            [](const Contexto& c) {
                return Linhas({"XZ", "R", "1", "2", "3", plat::FormatarC("%g", double(c.ladoX))});
            },
            Dobro),
        C(
            "MIRROR", "MIRROR", CGfx3D::PaginaGeometria, "MIRROR", true,
            [](const Contexto&) {
                return Linhas({"-5,0,0", "-5,1,0", "N"});
            },
            Dobro),
        C(
            "MIRROR3D", "MIRROR3D", CGfx3D::PaginaGeometria, "MIRROR3D", true,
            [](const Contexto&) {
                return Linhas({"XY", "N"});
            },
            Dobro),
        C(
            "ROTATE", "ROTATE", CGfx3D::PaginaGeometria, "ROTATE", true,
            [](const Contexto&) {
                return Linhas({"Z", "0,0,0", "90", "M"});
            },
            Iguais),
        C(
            "SCALE", "SCALE", CGfx3D::PaginaGeometria, "SCALE", true,
            [](const Contexto&) {
                return Linhas({"0,0,0", "2"});
            },
            Iguais),
        C(
            "STRETCH", "STRETCH", CGfx3D::PaginaGeometria, "STRETCH", true,
            [](const Contexto&) {
                return Linhas({"0,0,0", "0,0,1"});
            },
            Iguais),
        C(
            "DIV", "DIV", CGfx3D::PaginaGeometria, "DIV", true, [](const Contexto&) { return Linhas({"2"}); },
            Dobro),
        C(
            "INVERT", "INVERT", CGfx3D::PaginaGeometria, "INVERT", true,
            [](const Contexto&) { return std::vector<Entrada>{}; }, Iguais),
        C(
            "RENUM", "RENUM", CGfx3D::PaginaGeometria, "RENUM", true,
            [](const Contexto&) { return std::vector<Entrada>{}; }, Iguais, Preparo::Nenhum,
            [](Contexto& c) {
                const bool tudo = !c.uma;
                c.ui.ResponderModal(plat::PassoDialogo([tudo](QDialog& q) {
                    auto& d = static_cast<TDlg_Renum&>(q);
                    if (tudo) d.Edit1->setText("1"); // every bar from the first number
                    d.Button1->click();
                    return d.result() == 1 ? int(plat::IDOK) : int(plat::IDCANCEL);
                }));
            }),
        C(
            "ERASE", "ERASE", CGfx3D::PaginaGeometria, "ERASE", true,
            [](const Contexto&) { return std::vector<Entrada>{}; },
            [](const Contexto& c) { return c.uma ? c.barras - 1 : 0; }),
        C(
            "UNIR", "UNIR", CGfx3D::PaginaGeometria, "UNIR", true,
            [](const Contexto&) { return std::vector<Entrada>{}; },
            [](const Contexto& c) { return c.uma ? c.barras - 1 : c.barras; }, Preparo::Dividir, nullptr, 0),
        C(
            "CC", "CC", CGfx3D::PaginaAcoes, "CC", true,
            [](const Contexto&) { return std::vector<Entrada>{}; }, Iguais, Preparo::Nenhum,
            [](Contexto& c) { Formulario(c, [](TFrm_Ferramentas& f) { f.Digitar("Edt_FZ", "-10"); }); }),
        C(
            "CD", "CD", CGfx3D::PaginaAcoes, "CD", true,
            [](const Contexto&) { return std::vector<Entrada>{}; }, Iguais, Preparo::Nenhum, CdGravidade),
        C(
            "ERASE loads", "ERASE_cargas", CGfx3D::PaginaAcoes, "ERASE", true,
            [](const Contexto&) { return std::vector<Entrada>{}; }, Iguais, Preparo::CargaDistribuida,
            [](Contexto& c) { Formulario(c, [](TFrm_Ferramentas&) {}); }),
        C(
            "CPEA", "CPEA", CGfx3D::PaginaAcoes, "CPEA", false,
            [](const Contexto&) { return std::vector<Entrada>{}; }, Iguais),
    };
    return tabela;
}

// The steps in order: each command on one bar then on every bar (CPEA once).
struct Etapa {
    int comando;
    bool uma;
    std::string nome;
};
std::vector<Etapa> Etapas() {
    std::vector<Etapa> r;
    const auto& tabela = Comandos();
    for (int i = 0; i < static_cast<int>(tabela.size()); ++i) {
        if (tabela[i].seleciona) r.push_back({i, true, std::string(tabela[i].passo) + "_um"});
        r.push_back({i, false, std::string(tabela[i].passo) + "_tudo"});
    }
    return r;
}

// ------------------------------------------------------------------------------------- child

class Filho {
public:
    Filho(const Quadro& q, const std::string& pasta)
        : app_(IniciarProcesso(pasta, ui_)), q_(q), pasta_(pasta) {
        Frm_Ferramentas = &form_; // the main window's tool form
        v_ = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
        v_->LerConfiguracao();
        v_->Exibir->Backup = 0;
        v_->OnEscreverMensagem = [this](const std::string& t) { mensagens_.push_back(t); };
        v_->Modelo->Mensagem = [this](const std::string& t) { mensagens_.push_back(t); };
        GerarPortico(*v_, q[0], q[1], q[2]);
        Info("bars", v_->Modelo->Geometria.Barras.Count());
    }
    ~Filho() { Frm_Ferramentas = nullptr; }

    bool Salvar() {
        Inicio("save");
        const Instante t0;
        if (!v_->SalvarNativo(pasta_ + "/portico.bw3")) return false;
        Passo("save", t0);
        return true;
    }
    void Desenhar() {
        v_->CanvasTela = &tela_;
        v_->DesenhoAtivo = 1;
        v_->Redimensionar(0, 800, 0, 600);
        v_->CentralizarOrigem();
        v_->IniciarDesfazer();
        v_->ExecutarComando("ZEN", plat::OrigemTeclado);
        v_->ExecutarComando("VISTA_3D", plat::OrigemTeclado);
        // One redraw of the whole model on each page, the part of every command that does not
        // depend on its selection (a command redraws a few times).
        for (const auto& [pagina, nome] : {std::pair{CGfx3D::PaginaGeometria, "redraw_geometria"},
                                           std::pair{CGfx3D::PaginaAcoes, "redraw_cargas"}}) {
            v_->Pagina = static_cast<std::uint8_t>(pagina);
            const Instante t0;
            v_->Redesenhar();
            Info(nome, Instante{}.wall - t0.wall);
        }
    }

    // One step, timed, checked and undone. False when the model could not be brought back.
    bool Rodar(const Etapa& etapa) {
        const Comando& c = Comandos()[etapa.comando];
        CGfx3D& v = *v_;
        v.Pagina = static_cast<std::uint8_t>(c.pagina);
        Contexto ctx{v, ui_, form_};
        ctx.uma = etapa.uma;
        ctx.ladoX = Vao * static_cast<float>(q_[0] + 1);
        const int barrasModelo = v.Modelo->Geometria.Barras.Count();
        const int desfazerModelo = v.ListaDesfazer.Count();
        mensagens_.clear();
        ui_.LimparMostrados();

        std::vector<plat::Entrada> selecao;
        if (etapa.uma) {
            const auto janela = JanelaUltimaBarra(v);
            if (!janela) return Falhou(etapa, "no window around one bar"), true;
            selecao = *janela;
        } else {
            selecao = {Teclado::Linha("tudo")};
        }
        if (c.seleciona) selecao.push_back(Teclado::Linha("ENTER"));

        // What the user does first on this bar, not timed.
        if (etapa.uma && c.preparo != Preparo::Nenhum) {
            std::vector<plat::Entrada> roteiro;
            if (c.preparo == Preparo::Dividir) {
                roteiro = {Teclado::Linha("DIV")};
                roteiro.insert(roteiro.end(), selecao.begin(), selecao.end());
                roteiro.push_back(Teclado::Linha("2"));
            } else {
                CdGravidade(ctx);
                roteiro = {Teclado::Linha("CD")};
                roteiro.insert(roteiro.end(), selecao.begin(), selecao.end());
            }
            Teclado teclado(v);
            if (!teclado.Executar(roteiro) || !v.Ocioso() || v.ListaDesfazer.Count() != desfazerModelo + 1) {
                Falhou(etapa, "its preparation did not run");
                return Voltar(barrasModelo, desfazerModelo);
            }
            v.AguardarDesfazer();
        }

        ctx.barras = v.Modelo->Geometria.Barras.Count();
        const int desfazer = v.ListaDesfazer.Count(), estados = v.Modelo->Carregamentos.NumeroEstados();
        std::vector<plat::Entrada> roteiro = {Teclado::Linha(c.texto)};
        if (c.seleciona) roteiro.insert(roteiro.end(), selecao.begin(), selecao.end());
        for (const plat::Entrada& e : c.respostas(ctx))
            roteiro.push_back(e);
        if (c.formularios) c.formularios(ctx);
        {
            Teclado teclado(v);
            Inicio(etapa.nome.c_str());
            const Instante t0;
            const bool respondeu = teclado.Executar(roteiro);
            const int passos = etapa.uma ? 1 : c.desfazerTudo;
            std::string erro;
            if (!respondeu)
                erro = "a prompt was left unanswered";
            else if (!v.Ocioso())
                erro = "the interpreter is not idle";
            else if (v.Modelo->Geometria.Barras.Count() != c.barrasDepois(ctx))
                erro = "bars " + std::to_string(v.Modelo->Geometria.Barras.Count()) + ", expected " +
                       std::to_string(c.barrasDepois(ctx));
            else if (v.ListaDesfazer.Count() != desfazer + passos)
                erro = "undo steps " + std::to_string(v.ListaDesfazer.Count() - desfazer);
            else if (ui_.RespostasPendentes() != 0)
                erro = "a form was not shown";
            else if (std::strcmp(c.passo, "CPEA") == 0 &&
                     v.Modelo->Carregamentos.NumeroEstados() != estados + 1)
                erro = "no new load state";
            if (erro.empty())
                Passo(etapa.nome.c_str(), t0);
            else
                Falhou(etapa, erro);
        }
        v.AguardarDesfazer();
        return Voltar(barrasModelo, desfazerModelo);
    }

private:
    void Falhou(const Etapa& etapa, const std::string& porque) {
        Info(("falhou_" + etapa.nome).c_str(), 1);
        std::fprintf(stderr, "bench_comandos: %s failed: %s\n", etapa.nome.c_str(), porque.c_str());
        for (const std::string& m : mensagens_)
            std::fprintf(stderr, "  %s\n", plat::AnsiParaUtf8(m).c_str());
        for (const auto& t : ui_.Mostrados())
            std::fprintf(stderr, "  [%s] %s -> %s\n", plat::AnsiParaUtf8(t.titulo).c_str(),
                         plat::AnsiParaUtf8(t.texto).c_str(), plat::AnsiParaUtf8(t.resposta).c_str());
        ui_.LimparRespostas();
    }
    // Undoes what the step did, down to the model as built.
    bool Voltar(int barras, int desfazer) {
        CGfx3D& v = *v_;
        while (v.ListaDesfazer.Count() > desfazer)
            if (!v.Desfazer()) return false;
        v.AguardarDesfazer();
        return v.Modelo->Geometria.Barras.Count() == barras && v.Ocioso();
    }

    plat::UiRoteiro ui_;
    std::unique_ptr<plat::Aplicacao> app_;
    TFrm_Ferramentas form_;
    Quadro q_;
    std::string pasta_;
    std::vector<std::string> mensagens_;
    plat::CanvasImagem tela_{820, 620};
    std::unique_ptr<CGfx3D> v_;
};

// The steps from the given one on; the save first when it starts with the first.
int RodarFilho(const Quadro& q, const std::string& pasta, int inicio, const char* filtro) {
    Filho f(q, pasta);
    if (inicio <= 0 && !f.Salvar()) {
        std::fprintf(stderr, "bench_comandos: save failed\n");
        return 1;
    }
    f.Desenhar();
    if (inicio < 0) return 0; // the frame's line only
    const std::vector<Etapa> etapas = Etapas();
    // The filter's parts, split at commas: a step runs when its name holds any of them.
    std::vector<std::string> partes;
    for (std::string_view f = filtro ? filtro : ""; filtro;) {
        const std::size_t virgula = f.find(',');
        partes.emplace_back(f.substr(0, virgula));
        if (virgula == std::string_view::npos) break;
        f.remove_prefix(virgula + 1);
    }
    const auto escolhida = [&](const std::string& nome) {
        if (partes.empty()) return true;
        for (const std::string& p : partes)
            if (nome.find(p) != std::string::npos) return true;
        return false;
    };
    for (int i = inicio; i < static_cast<int>(etapas.size()); ++i)
        if (!escolhida(etapas[i].nome))
            continue;
        else if (!f.Rodar(etapas[i])) {
            std::fprintf(stderr, "bench_comandos: the model could not be brought back after %s\n",
                         etapas[i].nome.c_str());
            return 1;
        }
    return 0;
}

// ------------------------------------------------------------------------------------ parent

// What a step's column shows: seconds, "failed", or "-" (stopped at the limit or not reached).
std::string Coluna(const std::map<std::string, Medida>& passos,
                   const std::map<std::string, std::string>& notas, const std::string& nome) {
    if (const auto i = notas.find(nome); i != notas.end()) return i->second;
    if (const auto i = passos.find(nome); i != passos.end()) return Valor(i->second.wall) + " s";
    return "-";
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && !std::strcmp(argv[1], "--filho")) {
        const auto q = LerQuadro(argv[2]);
        return q ? RodarFilho(*q, argv[3], std::atoi(argv[4]), argc >= 6 ? argv[5] : nullptr) : 2;
    }

    std::vector<Quadro> quadros;
    double limite = 600;
    bool soRedesenho = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--redesenho") {
            soRedesenho = true;
        } else if (a == "--limite" && i + 1 < argc) {
            limite = std::atof(argv[++i]);
        } else if (const auto q = LerQuadro(a)) {
            quadros.push_back(*q);
        } else {
            std::fprintf(stderr, "uso: bench_comandos [NXxNYxNZ ...] [--limite SEGUNDOS] [--redesenho]\n");
            return 2;
        }
    }
    if (quadros.empty()) quadros.push_back(QuadroPadrao);
    if (limite <= 0) limite = 600;

    const std::string pasta =
        (fs::temp_directory_path() / ("bench_comandos-" + std::to_string(getpid()))).string();
    const std::vector<Etapa> etapas = Etapas();
    struct Quadros {
        std::map<std::string, Medida> passos;
        std::map<std::string, std::string> notas; // "failed" or "-"
        Medida salvar;
        double barras = -1, redesenhoGeometria = -1, redesenhoCargas = -1;
    };
    std::map<std::string, Quadros> todos;
    for (const Quadro& q : quadros) {
        const std::string nome = NomeQuadro(q);
        Quadros& qd = todos[nome];
        // A child that stops (past the limit, or a model it cannot bring back) leaves the rest
        // of the steps to a new one.
        if (soRedesenho) {
            const Resultado r = bench::Rodar({"--filho", nome, pasta + "/" + nome, "-1"}, pasta + "/" + nome,
                                             false, limite);
            qd.salvar = Passo(r, "save");
            qd.barras = Info(r, "bars");
            qd.redesenhoGeometria = Info(r, "redraw_geometria");
            qd.redesenhoCargas = Info(r, "redraw_cargas");
        }
        for (int inicio = 0; !soRedesenho && inicio < static_cast<int>(etapas.size());) {
            const Resultado r = bench::Rodar({"--filho", nome, pasta + "/" + nome, std::to_string(inicio)},
                                             pasta + "/" + nome, false, limite);
            if (inicio == 0) {
                qd.salvar = Passo(r, "save");
                qd.barras = Info(r, "bars");
                qd.redesenhoGeometria = Info(r, "redraw_geometria");
                qd.redesenhoCargas = Info(r, "redraw_cargas");
            }
            int proxima = inicio;
            for (; proxima < static_cast<int>(etapas.size()); ++proxima) {
                const std::string& e = etapas[proxima].nome;
                if (r.passos.count(e)) {
                    qd.passos[e] = r.passos.at(e);
                } else if (r.info.count("falhou_" + e)) {
                    qd.notas[e] = "failed";
                } else {
                    break;
                }
            }
            if (proxima < static_cast<int>(etapas.size()))
                qd.notas[etapas[proxima].nome] = r.parado == etapas[proxima].nome ? "-" : "failed";
            inicio = proxima + 1;
        }
        std::printf("frame %s: bars %s, save %s s, one redraw: geometry page %s s, loads page %s s\n",
                    nome.c_str(), Valor(qd.barras, "%.0f").c_str(), Valor(qd.salvar.wall).c_str(),
                    Valor(qd.redesenhoGeometria).c_str(), Valor(qd.redesenhoCargas).c_str());
        for (const Comando& c : Comandos()) {
            if (soRedesenho) break;
            const std::string um = std::string(c.passo) + "_um", tudo = std::string(c.passo) + "_tudo";
            const Medida razao =
                Razao(Passo(Resultado{qd.passos, {}, -1, {}, true}, tudo.c_str()), qd.salvar);
            std::printf("command %-11s %s: one bar %s, all %s (%s x save)\n", c.nome, nome.c_str(),
                        c.seleciona ? Coluna(qd.passos, qd.notas, um).c_str() : "n/a",
                        Coluna(qd.passos, qd.notas, tudo).c_str(), Valor(razao.wall).c_str());
        }
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);

    for (const auto& [nome, qd] : todos) {
        if (soRedesenho) break;
        const Resultado r{qd.passos, {}, -1, {}, true};
        for (const Comando& c : Comandos()) {
            const std::string um = std::string(c.passo) + "_um", tudo = std::string(c.passo) + "_tudo";
            if (c.seleciona)
                Alvo(std::string(c.nome) + " one bar " + nome, {Passo(r, um.c_str()).wall, -1}, 0.5, " s");
            Alvo(std::string(c.nome) + " all / save " + nome, Razao(Passo(r, tudo.c_str()), qd.salvar), 4);
        }
    }
    return 0;
}
