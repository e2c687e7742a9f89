// Start-up and shut-down of the program, the command line and the batch mode.
#include "WinMain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Aplicacao.h"
#include "ArquivosAnalise.h"
#include "C_ModeloResultados.h"
#include "Arquivos.h"
#include "Texto.h"
#include "TextoQt.h"
#include "F_FerramentasJanela.h"
#include "U_AboutBox.h"
#include "U_IniProg.h"
#include "U_Main3D.h"

namespace {

constexpr std::size_t MaximoMensagemDat = 79;
constexpr int MaximoArgumentosProjeto = 10;

void EscreverTerminal(std::FILE* destino, const std::string& texto) {
    const std::string utf8 = plat::AnsiParaUtf8(texto) + "\n";
    std::fwrite(utf8.data(), 1, utf8.size(), destino);
    std::fflush(destino);
}

// What went wrong during the run; any entry makes the exit code 1.
struct Execucao {
    bool Lote = false;
    std::vector<std::string> Falhas;

    void Falha(const std::string& motivo) {
        Falhas.push_back(motivo);
        if (Lote) EscreverTerminal(stderr, "Falha: " + motivo);
    }
};

Execucao g_execucao;

bool ComecaComErro(const std::string& texto) {
    return texto.size() >= 4 && plat::IguaisSemCaixa(std::string_view(texto).substr(0, 4), "Erro");
}

std::string Absoluto(const std::string& caminho) {
    if (caminho.empty() || caminho[0] == '/') return caminho;
    return plat::CaminhoAnsi(std::filesystem::absolute(plat::CaminhoNativo(caminho)));
}

} // namespace

plat::Biblioteca& BibliotecaAnalise() {
    static plat::Biblioteca biblioteca;
    return biblioteca;
}

std::string LerMensagemDat(int linha) {
    std::string conteudo;
    if (linha < 0 || !plat::LerArquivoInteiro(plat::PastaPrograma() + "quelmar3d.dat", conteudo)) return {};
    const std::vector<std::string_view> linhas = plat::LinhasDoArquivo(conteudo);
    if (static_cast<std::size_t>(linha) >= linhas.size()) return {};
    return std::string(linhas[static_cast<std::size_t>(linha)].substr(0, MaximoMensagemDat));
}

std::string TextoLinhaComando(const std::vector<std::string>& argumentos) {
    std::string texto;
    for (int i = 1;; ++i) {
        const std::size_t j = static_cast<std::size_t>(i - 1);
        texto += j < argumentos.size() ? argumentos[j] : std::string();
        // "OBRA.BW3" names a project as well as "obra.bw3" does.
        if (plat::MinusculasAnsi(texto).find(".bw3") != std::string::npos) return texto;
        if (i > MaximoArgumentosProjeto) return {};
        texto += ' ';
    }
}

std::string ArquivoLinhaComando(const std::vector<std::string>& argumentos) {
    const std::string texto = TextoLinhaComando(argumentos);
    return !texto.empty() && plat::ArquivoExiste(texto) ? texto : std::string();
}

OpcoesPrograma LerOpcoesPrograma(const std::vector<std::string>& argumentos) {
    OpcoesPrograma o;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] == "--lote") {
            o.Lote = true;
        } else if (argumentos[i] == "--macro") {
            if (i + 1 < argumentos.size())
                o.Macro = argumentos[++i];
            else
                o.Erro = "--macro sem o nome do arquivo";
        } else {
            o.Argumentos.push_back(argumentos[i]);
        }
    }
    return o;
}

// ---------------------------------------------------------------------------------------------
// Update launcher

bool ExecutarAtualizador(const std::string& atualizacao, const std::string& informacao,
                         const std::string& programa, int modo, const std::string& ultimo) {
    // Every way this can fail is told by name: nothing is downloaded, nothing else is tried.
    const std::string origem = plat::ResolverPrograma("update.exe");
    if (origem.empty()) {
        plat::Ui().MostrarMensagem("Programa não encontrado: " + plat::PastaPrograma() + "update");
        return false;
    }
    std::string erro;
    const std::string pasta = plat::PastaTrabalho(&erro);
    const std::string alvo = pasta + "updateTmp";
    if (pasta.empty() || !plat::CopiarPrograma(origem, alvo)) {
        plat::Ui().MostrarMensagem("Não foi possível copiar o atualizador para " + (pasta.empty() ? erro : alvo));
        return false;
    }
    // Each value is one argument of its own: no shell ever reads them.
    const plat::VersaoArquivo v = plat::LerVersaoArquivo(plat::PastaPrograma() + "quelmar3d");
    const std::vector<std::string> argumentos = {atualizacao,
                                                 informacao,
                                                 programa,
                                                 std::to_string(v.Maior),
                                                 std::to_string(v.Menor),
                                                 std::to_string(v.Revisao),
                                                 std::to_string(v.Compilacao),
                                                 std::to_string(modo),
                                                 ultimo};
    // The copy may go once the program runs: it keeps its own image.
    const bool iniciado = plat::IniciarPrograma(alvo, argumentos, false) >= 0;
    plat::ApagarArquivo(alvo);
    if (!iniciado) plat::Ui().MostrarMensagem("Não foi possível iniciar o programa: " + alvo);
    return iniciado;
}

bool VerificarAtualizacaoModo(const std::string& atualizacao, const std::string& informacao,
                              const std::string& programa, int modo) {
    return ExecutarAtualizador(atualizacao, informacao, programa, modo, programa);
}

bool VerificarAtualizacaoPrograma(int modo) {
    // The updater is told of the program's own files, all in the program folder: itself, the
    // version line it compares and the program it would replace.
    const std::string pasta = plat::PastaPrograma();
    return VerificarAtualizacaoModo(pasta + "update", pasta + "quelmar3d.versao", pasta + "quelmar3d", modo);
}

// ---------------------------------------------------------------------------------------------
// Macro and batch interface

bool CMacro::Carregar(std::string_view caminho) {
    std::string conteudo;
    if (!plat::LerArquivoInteiro(caminho, conteudo)) return false;
    // Lines stay whole: a file name may be longer than a command (RodarMacro checks those).
    linhas_ = plat::LinhasDeTexto(conteudo);
    numero_ = 0;
    return true;
}

std::optional<std::string> CMacro::Proxima() {
    if (Vazia()) return std::nullopt;
    return linhas_[static_cast<std::size_t>(numero_++)].Texto;
}

UiLote::UiLote() {
    DefinirEco(stderr);
}

plat::Botao UiLote::CaixaMensagem(std::string_view texto, std::string_view titulo, plat::BotoesMsg botoes,
                                  plat::IconeMsg icone, plat::Botao padrao) {
    const plat::Botao r = UiRoteiro::CaixaMensagem(texto, titulo, botoes, icone, padrao);
    if (botoes == plat::BotoesMsg::OK && AoFalhar) AoFalhar(std::string(texto));
    return r;
}

void UiLote::ResponderComLinha(const plat::DialogoArquivo& dialogo, bool salvar) {
    if (RespostasPendentes() > 0 || !ProximaLinha) return;
    if (std::optional<std::string> linha = ProximaLinha()) {
        // A refused line is no name, and "CANCELAR" presses Cancel as in every other box: the
        // dialog is cancelled. A file of that name is still reached as "./CANCELAR".
        const std::string nome = plat::Aparar(*linha);
        if (!nome.empty() && !plat::IguaisSemCaixa(nome, "CANCELAR")) ResponderArquivo(Absoluto(nome));
    } else {
        // Nobody is left to choose a file: the dialog is cancelled and the run fails naming it,
        // an untitled one by the caption the system gives it.
        SemResposta(!dialogo.Titulo.empty() ? dialogo.Titulo : salvar ? "Salvar como" : "Abrir");
    }
}

void UiLote::SemResposta(const std::string& nome) {
    if (AoFalhar) AoFalhar("o macro terminou antes da resposta a \"" + nome + "\"");
    if (++semResposta_ > MaximoSemResposta) throw std::runtime_error("o comando não aceita o cancelamento");
}

plat::ResultadoArquivo UiLote::DialogoAbrir(const plat::DialogoArquivo& dialogo) {
    ResponderComLinha(dialogo, false);
    return UiRoteiro::DialogoAbrir(dialogo);
}

plat::ResultadoArquivo UiLote::DialogoSalvar(const plat::DialogoArquivo& dialogo) {
    ResponderComLinha(dialogo, true);
    return UiRoteiro::DialogoSalvar(dialogo);
}

plat::ResultadoTexto UiLote::PedirTexto(std::string_view titulo, std::string_view prompt,
                                        std::string_view padrao) {
    if (RespostasPendentes() == 0 && ProximaLinha) {
        if (std::optional<std::string> linha = ProximaLinha()) {
            const std::string texto = plat::Aparar(*linha);
            if (plat::IguaisSemCaixa(texto, "CANCELAR"))
                ResponderConfirmacao(false);
            else if (!texto.empty())
                ResponderTexto(texto);
        } else {
            // Nobody is left to answer: the box is cancelled and the run fails naming it, as a
            // prompt left waiting does. Taking the default instead would let a command that asks
            // again until it likes the answer ask for ever.
            SemResposta(std::string(titulo.empty() ? prompt : titulo));
            ResponderConfirmacao(false);
        }
    }
    return UiRoteiro::PedirTexto(titulo, prompt, padrao);
}

int PaginaDoMacro(const TFrm_Main& janela, std::string_view linha) {
    const std::string texto = plat::Aparar(linha);
    if (texto.size() < 7 || !plat::IguaisSemCaixa(texto.substr(0, 6), "PAGINA") || texto[6] != ' ') return -1;
    const std::string pagina = plat::Aparar(texto.substr(7));
    if (pagina.size() == 1 && pagina[0] >= '0' && pagina[0] <= '6') return pagina[0] - '0';
    for (int i = 0; janela.TC_Paginas && i < janela.TC_Paginas->count(); ++i)
        if (plat::IguaisSemCaixa(plat::QStringParaAnsi(janela.TC_Paginas->tabText(i)), pagina)) return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

namespace {

// The project named on the command line, as the start-up opens it. A relative name is made
// whole: the model's name and the recent list must name this file from any folder.
bool AbrirProjetoInicial(TFrm_Main& janela, const std::string& nome) {
    const std::string caminho = Absoluto(nome);
    CGfx3D& v = *janela.Gfx3D;
    v.DefinirAlterado(false);
    janela.ExecutarComando("NEW");
    const bool lido = v.LerNativo(caminho, true);
    v.LimparDesfazer();
    v.Modelo->NomeArquivo = lido ? caminho : plat::TrocarExtensao(caminho, "") + "_novo.bw3";
    if (!lido) g_execucao.Falha("não foi possível ler o projeto " + caminho);
    janela.AdicionarMRU(v.Modelo->NomeArquivo);
    v.AtualizarTitulo(v.Modelo->NomeArquivo);
    TFrm_Main::SairSemProjeto();
    janela.MensagemGfx("PAGINA", "0");
    janela.setCursor(Qt::CrossCursor);
    janela.ExecutarComando("VISTA_3D");
    v.EnviarMensagemGfx("UPDATE_IHM", nullptr);
    v.AtualizarBotoesDesfazer();
    janela.Tag = 1;
    return lido;
}

// A macro line as an input: a page line opens its page in its turn, any other is typed.
plat::Entrada EntradaDoMacro(TFrm_Main& janela, const std::string& linha) {
    const std::string texto = plat::Aparar(linha);
    const int pagina = PaginaDoMacro(janela, texto);
    if (pagina < 0) return plat::Entrada::ComandoTexto(texto);
    plat::Entrada e;
    e.Tipo = plat::TipoEntrada::Tarefa;
    e.Tarefa = [&janela, pagina] { janela.MensagemGfx("PAGINA", std::to_string(pagina).c_str()); };
    return e;
}

// The question of the prompt that waits: a keyword prompt asks in the message window and
// leaves the prompt label at "Comando:", every other prompt shows its question in the label.
std::string PerguntaPendente(const TFrm_Main& janela) {
    if (janela.Gfx3D) {
        std::string opcao = janela.Gfx3D->PerguntaOpcaoPendente();
        if (!opcao.empty()) return opcao;
    }
    return plat::QStringParaAnsi(janela.Label1->text());
}

// A command or a prompt's answer is at most 255 characters: a longer line runs nothing, nor
// does any line after it (a file dialog takes its line whole).
bool LinhaLonga(const CMacro& macro, const std::string& linha) {
    if (linha.size() <= 255) return false;
    plat::Ui().MostrarMensagem("A linha " + std::to_string(macro.Numero()) +
                               " do macro tem mais de 255 caracteres: nem ela nem as seguintes foram executadas.");
    return true;
}

} // namespace

bool RodarMacro(TFrm_Main& janela, const std::string& caminho, UiLote* lote) {
    CMacro macro;
    if (!macro.Carregar(caminho)) {
        plat::Ui().MostrarMensagem("Não foi possível abrir o arquivo\n" + caminho);
        g_execucao.Falha("não foi possível abrir o macro " + caminho);
        return false;
    }
    // Long lines are judged when they run: a file dialog takes its line whole.
    if (const std::string recusa = CGfx3D::RecusaDoMacro(macro.Linhas(), std::string::npos); !recusa.empty()) {
        plat::Ui().MostrarMensagem(recusa);
        return false;
    }
    // A file opened and not read, or asked for and not written, stops the macro there.
    const std::uint32_t falhas = janela.Gfx3D ? janela.Gfx3D->FalhasDeArquivo() : 0;
    const std::uint32_t aberturas = janela.Gfx3D ? janela.Gfx3D->AberturasFalhas : 0;
    const auto interrompido = [&] { return janela.Gfx3D && janela.Gfx3D->FalhasDeArquivo() != falhas; };
    const auto esc = [](plat::FilaEntrada& f) {
        plat::Entrada e;
        e.Tipo = plat::TipoEntrada::Esc;
        f.Adicionar(e);
    };
    plat::FilaEntrada& fila = plat::Entradas();
    int secas = 0;
    bool longa = false;
    fila.DefinirFuncaoSeca([&](plat::FilaEntrada& f) {
        // Past a refused line or a failed open no line is taken: the prompt is cancelled.
        if (longa || interrompido()) {
            if (++secas > 20) throw std::runtime_error("o comando não aceita o cancelamento");
            return esc(f);
        }
        if (std::optional<std::string> linha = macro.Proxima()) {
            if (!LinhaLonga(macro, *linha)) {
                f.Adicionar(EntradaDoMacro(janela, *linha));
                return;
            }
            longa = true;
            return esc(f);
        }
        if (!lote) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return;
        }
        // Nobody can answer in a batch run: the prompt is cancelled.
        g_execucao.Falha("o macro terminou antes da resposta a \"" + PerguntaPendente(janela) + "\"");
        if (++secas > 20) throw std::runtime_error("o comando não aceita o cancelamento");
        esc(f);
    });
    if (lote)
        lote->ProximaLinha = [&]() -> std::optional<std::string> {
            if (longa || interrompido()) return std::nullopt;
            return macro.Proxima();
        };
    try {
        while (!longa && !interrompido()) {
            const std::optional<std::string> linha = macro.Proxima();
            if (!linha) break;
            // A command is at most 255 characters: a longer line runs nothing, nor do the
            // lines after it, written to follow it.
            if (LinhaLonga(macro, *linha)) {
                longa = true;
                break;
            }
            fila.Enviar(EntradaDoMacro(janela, *linha));
        }
    } catch (const std::exception& e) {
        fila.Limpar();
        g_execucao.Falha(std::string("erro no macro: ") + e.what());
    }
    if (interrompido()) {
        const std::string motivo =
            CGfx3D::MacroInterrompido(macro.Numero(), janela.Gfx3D->AberturasFalhas == aberturas);
        if (!macro.Vazia())
            plat::Ui().MostrarMensagem(motivo);
        else
            // Nothing was left to stop, but the file was still not read or written: a failure
            // of the run even where it was said only in the message window (the viewer's file).
            g_execucao.Falha(motivo.substr(0, motivo.find(':')));
    }
    if (lote) lote->ProximaLinha = nullptr;
    fila.DefinirFuncaoSeca(nullptr);
    return !longa && !interrompido();
}

namespace {

void ImprimirResumo(const TFrm_Main& janela) {
    const CModelo& m = *janela.Gfx3D->Modelo;
    const CGeometria& g = m.Geometria;
    const CCarregamentos& c = m.Carregamentos;
    EscreverTerminal(stdout,
                     "Projeto: " + (m.NomeArquivo.empty() ? std::string("<Novo Projeto>") : m.NomeArquivo));
    EscreverTerminal(stdout, "Nós: " + std::to_string(g.Nos.Count()) +
                                 ", barras: " + std::to_string(g.Barras.Count()) +
                                 ", apoios: " + std::to_string(g.Nos.ContarApoios()));
    EscreverTerminal(stdout, "Estados de ações: " + std::to_string(c.NumeroEstados()) + ", cargas: " +
                                 std::to_string(c.Concentradas.Count() + c.Distribuidas.Count()) +
                                 ", combinações: " + std::to_string(m.Combinacoes.Count()));
    int dimensionadas = 0;
    float maior = 0;
    for (int i = 0; i < g.Barras.Count(); ++i)
        if (const CLinha* b = g.Barras.Barra(i); m.BarraDimensionada(*b)) {
            ++dimensionadas;
            maior = std::max(maior, janela.Gfx3D->RazaoDimensionamento(*b));
        }
    if (dimensionadas > 0) {
        char razao[32];
        std::snprintf(razao, sizeof razao, "%.3f", static_cast<double>(maior));
        EscreverTerminal(stdout, "Dimensionamento: " + std::to_string(dimensionadas) +
                                     " barra(s) dimensionada(s), maior razão " + razao);
    }
    if (!m.Analisado) return;
    // The results as the editor reads them back, while the work folder still holds them: the
    // resultant of each combination's reactions (forces, and moments about the origin).
    // Second-order copies discarded by the run leave it finished, but not a plain success.
    EscreverTerminal(stdout, m.CombinacoesDescartadas.empty()
                                 ? std::string("Análise: concluída")
                                 : "Análise: finalizada com resultados descartados nas combinações: " +
                                       m.CombinacoesDescartadas);
    CModelo& modelo = *janela.Gfx3D->Modelo;
    CModeloResultados resultados(modelo, janela.Gfx3D->PastaWorkSpaceVista() + ArquivosAnalise::NomeBase);
    // The deformed shapes, for each combination's largest translation: what a run must not
    // let pass (a mechanism swung by kilometres) shows there at a glance.
    std::vector<std::unique_ptr<S_Diagrama>> deformadas;
    resultados.LerDiagramasCombinacoes(deformadas, modelo.Combinacoes.Count(), S_Diagrama::Deformada);
    for (int c = 0; c < modelo.Combinacoes.Count(); ++c) {
        const S_Combinacao* k = modelo.Combinacao(c);
        if (!k || k->GeradaSegundaOrdem) continue;
        if (c < static_cast<int>(deformadas.size())) {
            const S_Diagrama& d = *deformadas[static_cast<std::size_t>(c)];
            float maior = 0;
            int no = -1, direcao = 0;
            for (int b = 0; b < d.Quantidade() && b < g.Barras.Count(); ++b) {
                const std::vector<float>& v = d.Valores[static_cast<std::size_t>(b)];
                if (v.size() < 3) continue;
                const CLinha& barra = *g.Barras.Barra(b);
                for (int lado = 0; lado < 2; ++lado) {
                    const std::size_t inicio = lado == 0 ? 0 : v.size() - 3;
                    for (int e = 0; e < 3; ++e)
                        if (std::fabs(v[inicio + e]) > std::fabs(maior)) {
                            maior = v[inicio + e];
                            no = g.Nos.IndexOf(lado == 0 ? barra.NoInicial : barra.NoFinal);
                            direcao = e;
                        }
                }
            }
            if (no >= 0) {
                char linha[160];
                std::snprintf(linha, sizeof linha, "%.6g no nó %d (D%c)", static_cast<double>(maior), no + 1,
                              "xyz"[direcao]);
                EscreverTerminal(stdout, "Maior deslocamento da combinação " + std::to_string(c + 1) + " (" +
                                             std::string(NomeCombinacao(*k)) + "): " + linha);
            }
        }
        for (int i = 0; i < g.Nos.Count(); ++i)
            std::fill_n(g.Nos.No(i)->Deslocamentos, 6, 0.0f);
        resultados.LerReacoes(c);
        double r[6] = {};
        for (int i = 0; i < g.Nos.Count(); ++i) {
            const CPonto& no = *g.Nos.No(i);
            const float* v = no.Deslocamentos;
            const double x = no.X, y = no.Y, z = no.Z;
            r[0] += v[0], r[1] += v[1], r[2] += v[2];
            r[3] += v[3] + y * v[2] - z * v[1];
            r[4] += v[4] + z * v[0] - x * v[2];
            r[5] += v[5] + x * v[1] - y * v[0];
        }
        char linha[256];
        std::snprintf(linha, sizeof linha, "Fx=%.6g Fy=%.6g Fz=%.6g Mx=%.6g My=%.6g Mz=%.6g", r[0], r[1],
                      r[2], r[3], r[4], r[5]);
        EscreverTerminal(stdout, "Reações da combinação " + std::to_string(c + 1) + " (" +
                                     std::string(NomeCombinacao(*k)) + "): " + linha);
    }
}

} // namespace

int ExecutarPrograma(int argc, char** argv) {
    std::vector<std::string> argumentos;
    std::string recusado;
    for (int i = 1; i < argc; ++i) {
        // Names are held in Windows-1252: one with a letter it lacks would name another file.
        // The refusal shows it as given: its "?" spelling can be another existing project.
        if (!plat::Utf8CabeEmAnsi(argv[i]) && recusado.empty()) recusado = plat::Utf8ParaAnsiNativo(argv[i]);
        argumentos.push_back(plat::Utf8ParaAnsi(argv[i]));
    }
    OpcoesPrograma opcoes = LerOpcoesPrograma(argumentos);
    if (!recusado.empty() && opcoes.Erro.empty())
        opcoes.Erro =
            "O nome contém caracteres que o programa não pode usar em nomes de arquivo: " + recusado;
    g_execucao = Execucao{};
    g_execucao.Lote = opcoes.Lote;
    BibliotecaAnalise().Liberar();

    // Nobody is at a screen in a batch run: no window system is needed.
    if (opcoes.Lote && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    plat::Aplicacao app(argc, argv);
    app.setQuitOnLastWindowClosed(true);

    UiLote* lote = nullptr;
    if (opcoes.Lote) {
        auto ui = std::make_unique<UiLote>();
        lote = ui.get();
        lote->AoFalhar = [](const std::string& motivo) { g_execucao.Falha(motivo); };
        plat::DefinirUi(std::move(ui));
    }
    if (!opcoes.Erro.empty()) {
        plat::Ui().MostrarMensagem(opcoes.Erro);
        return 1;
    }

    plat::TravaInstancia trava("quelmar3d");
    if (!trava.Obtida()) {
        plat::Ui().MostrarMensagem(trava.EmUso() ? LerMensagemDat(3) : trava.Erro());
        return 1;
    }

    std::unique_ptr<TFrm_AboutBox> splash;
    if (!opcoes.Lote) {
        splash = std::make_unique<TFrm_AboutBox>(nullptr);
        splash->ModoSplash();
        splash->IniciarTemporizador();
        splash->exec();
    }

    try {
        BibliotecaAnalise().Carregar("segora.dll");
        plat::DefinirTituloAplicacao("Quelmar3D");
        auto* janela = new TFrm_Main(!opcoes.Lote);
        auto progresso = std::make_unique<TDlgProgresso>(janela);
        DlgProgresso = progresso.get();
        DefinirProgressoAtual(DlgProgresso);
        // The one tool form, owned by the main window and alive until it goes.
        new TJanelaFerramentas(janela);
        splash.reset();

        if (opcoes.Lote) {
            janela->AoEscreverMensagem = [](const std::string& texto) {
                EscreverTerminal(stderr, !texto.empty() && texto[0] == '\b' ? texto.substr(1) : texto);
                if (ComecaComErro(texto)) g_execucao.Falha(texto);
            };
            // What the window said while it was built (a settings file it could not read whole)
            // is said on the standard error as well.
            for (const QString& linha : janela->Mem_Text->toPlainText().split(u'\n', Qt::SkipEmptyParts))
                janela->AoEscreverMensagem(plat::QStringParaAnsi(linha));
            janela->AoComandoRecusado = [](const std::string& texto) {
                g_execucao.Falha("comando fora de contexto: " + plat::MaiusculasAnsi(texto));
            };
            // A command that refused and changed nothing did not do what the macro asked.
            janela->AoRecusarComando = [](const std::string& mensagem) {
                if (!ComecaComErro(mensagem)) g_execucao.Falha(mensagem);
            };
            // An analysis asked for and not done (a structure that fails its test, an input set
            // not written, a library that answers no success) is a failure of the run.
            CGfx3D::SServicosAnalise& analise = janela->Gfx3D->ServicosAnalise;
            if (analise.Analisar)
                analise.Analisar = [analisar = analise.Analisar, janela](std::string_view nome) {
                    const int resultado = analisar(nome);
                    if (resultado != 0 || !janela->Gfx3D->Modelo->Analisado)
                        g_execucao.Falha("a análise não terminou com sucesso");
                    return resultado;
                };
        }

        const std::string projeto = ArquivoLinhaComando(opcoes.Argumentos);
        // The macro was written for the project named: without it, it is not run.
        bool aberto = opcoes.Argumentos.empty();
        if (!projeto.empty()) {
            aberto = AbrirProjetoInicial(*janela, projeto);
        } else {
            const std::string nomeado = TextoLinhaComando(opcoes.Argumentos);
            if (!nomeado.empty()) {
                g_execucao.Falha("o projeto não existe: " + nomeado);
            } else if (!opcoes.Argumentos.empty()) {
                // Something was named, but no project: a batch run must not go on over an empty model.
                std::string texto;
                for (const std::string& a : opcoes.Argumentos)
                    texto += (texto.empty() ? "" : " ") + a;
                g_execucao.Falha("nenhum projeto (.bw3) que possa ser aberto foi indicado: " + texto);
            }
            if (!opcoes.Lote) janela->ExecutarComando("open_new");
        }

        if (!opcoes.Lote && janela->mn_veratuin->isChecked())
            VerificarAtualizacaoPrograma(1);

        if (!aberto && !opcoes.Macro.empty()) {
            plat::Ui().MostrarMensagem("O projeto indicado não foi aberto: o macro " + opcoes.Macro +
                                       " não foi executado.");
            opcoes.Macro.clear();
        }
        if (opcoes.Lote) {
            const bool inteiro = opcoes.Macro.empty() || RodarMacro(*janela, opcoes.Macro, lote);
            // A macro stopped short (at a file not read or written, at a line it refused) did not
            // ask for what its changes became: the close does not save them over the project
            // either ("saveas" to a folder that does not exist after an "ERASE" would otherwise
            // end with the emptied model in the project's file).
            if (!inteiro && Frm_Main && janela->Gfx3D &&
                (janela->Gfx3D->Alterado() || janela->Gfx3D->AlteradoPeloPlugin())) {
                lote->Responder(plat::IDNO);
                g_execucao.Falha("o projeto alterado não foi salvo: o macro não terminou");
            }
            if (Frm_Main && !janela->FormCloseQuery()) g_execucao.Falha("o projeto alterado não foi salvo");
            ImprimirResumo(*janela);
        } else {
            if (!opcoes.Macro.empty())
                QTimer::singleShot(0, janela,
                                   [janela, macro = opcoes.Macro] { RodarMacro(*janela, macro, nullptr); });
            app.exec();
        }
        DefinirProgressoAtual(nullptr);
        DlgProgresso = nullptr;
        progresso.reset();
        delete janela;
    } catch (...) {
        plat::ReportarExcecao(std::current_exception());
        std::_Exit(1);
    }

    const bool sucesso = g_execucao.Falhas.empty();
    if (opcoes.Lote)
        EscreverTerminal(stdout, sucesso ? "Concluído sem falhas."
                                         : "Concluído com " + std::to_string(g_execucao.Falhas.size()) +
                                               " falha(s).");
    plat::DefinirUi(nullptr);
    return sucesso ? 0 : 1;
}
