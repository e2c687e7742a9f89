// The interpreter's entry and the general commands: the guards, the fixed order of the
// general commands, the connection prefix, the page handlers and last the answer parser of
// the pending prompt. The view commands the prompts rely on live in C_Gfx3DInterpretador.cpp.
#include "C_Gfx3D.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

#include "AreaTransferencia.h"
#include "Arquivos.h"
#include "C_ModeloEdicao.h"
#include "FilaEntrada.h"
#include "FormatarValor.h"
#include "Numeros.h"
#include "OperacoesHost.h"
#include "S_PlugInModule.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Thread.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

// How a row of the command table matches the text; every form ignores case.
enum class Casamento { Inteiro, Contem, Prefixo };

// An action answers 1 when the text was taken, 0 when it decides that nothing took it, and
// -1 when the text goes on through the rows from the row's continuation.
using AcaoGeral = int (*)(CGfx3D& v, const std::string& texto, int origem);

struct LinhaComando {
    const char* Nome;
    Casamento Forma;
    AcaoGeral Acao;                 // null: the command is not offered by this build; the text goes on
    const char* Continua = nullptr; // the row (by name) the text goes on from after the action
};

bool Casa(const LinhaComando& linha, const std::string& texto, const std::string& maiusculo) {
    switch (linha.Forma) {
    case Casamento::Inteiro:
        return plat::IguaisSemCaixa(texto, linha.Nome);
    case Casamento::Contem:
        return maiusculo.find(plat::MaiusculasAnsi(linha.Nome)) != std::string::npos;
    case Casamento::Prefixo: {
        const std::string nome = plat::MaiusculasAnsi(linha.Nome);
        return maiusculo.compare(0, nome.size(), nome) == 0;
    }
    }
    return false;
}

// Commands that delete or replace entities first end a waiting prompt, which could otherwise
// go on with pointers to what they free. The prompt returns as interrupted when its turn
// comes back.
void InterromperComando(CGfx3D& v) {
    v.Comando.Suspenso = 0;
    v.ComandoSuspenso.Estado = 0;
    v.MensagemSuspensa.clear();
    v.Comando.ContadorPrompts = 0;
    v.DefinirEstado(0, 0, 0, 0);
}

int Ignorar(CGfx3D&, const std::string&, int) {
    return 1;
}

int Continuar(CGfx3D&, const std::string&, int) {
    return -1;
}

int Interativo(CGfx3D& v, const std::string& texto, int) {
    return v.ComandoInterativo(texto) ? 1 : -1;
}

int VistaLayer(CGfx3D& v, const std::string& texto, int) {
    return v.ComandoVistaLayer(texto);
}

int Manutencao(CGfx3D& v, const std::string& texto, int) {
    // These merge nodes, or delete or reorder the layers or bars a plug-in names by their places:
    // while one runs they are refused before anything is interrupted.
    for (const char* nome : {"LimparModelo", "arredondarxyz", "unlockhipoteses", "unlockvm", "purge", "DRFIM"})
        if (plat::IguaisSemCaixa(texto, nome) && v.RecusarTrocaDoModelo()) return 1;
    // These free or reorder entities a waiting command may hold.
    for (const char* nome : {"LimparModelo", "purge", "limparlig", "DRFIM", "PAV_CLEAR"})
        if (plat::IguaisSemCaixa(texto, nome)) InterromperComando(v);
    return v.ComandoManutencao(texto);
}

int FimPanMouse(CGfx3D& v, const std::string&, int) {
    return v.FinalizarPanMouse();
}

int Centralizar(CGfx3D& v, const std::string&, int) {
    InterromperComando(v);
    // A change of every node: one undo step, and the model counts as modified.
    if (!v.Modelo->Geometria.Nos.Vazia()) {
        v.SalvarDesfazer();
        v.CentralizarModelo();
        v.ModeloAlterado(1); // redraws
    } else {
        v.AtualizarTela();
    }
    v.EscreverMensagem("Centralizar estrutura");
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int Colar(CGfx3D& v, const std::string&, int) {
    // The undo step once the text is read whole: a refused text takes none and leaves the model
    // as it was.
    const std::string texto = plat::AreaTransferencia().Texto();
    if (const std::string recusa = ColarBarrasVerificadas(*v.Modelo, texto, [&v] { v.SalvarDesfazer(); });
        !recusa.empty()) {
        v.RecusarComando(recusa);
        v.DefinirEstado(0, 0, 0, 0);
        return 1;
    }
    v.ModeloAlterado(1);
    v.ExecutarComando("ZEN", plat::OrigemTeclado);
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int Copiar(CGfx3D& v, const std::string& texto, int) {
    v.UltimoComando = texto;
    if (v.SelecionarEntidades("Selecione barras para copiar", EntradaComando::Barras,
                              CGfx3D::MascaraExcetoTipo(8)))
        return 1;
    // The selection stays.
    v.Modelo->CopiarBarrasParaAreaTransferencia();
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int DesfazerRefazer(CGfx3D& v, const std::string& texto, int) {
    if (v.RecusarTrocaDoModelo()) return 1;
    InterromperComando(v);
    if (plat::IguaisSemCaixa(texto, "UNDO"))
        v.Desfazer();
    else
        v.Refazer();
    return 1;
}

// Asks to save a modified model before it is emptied. false when the user gave up, or when
// the save failed: the model is then kept, so nothing is lost behind the user's back.
bool SalvarAntesDeDescartar(CGfx3D& v) {
    if (!v.Alterado()) return true;
    const plat::Botao r = plat::Ui().CaixaMensagem(
        "A estrutura foi alterada.\n\nDeseja salvar as alterações?", "Quelmar", plat::BotoesMsg::YesNoCancel);
    if (r == plat::IDCANCEL || r == plat::IDNENHUM) return false;
    if (r != plat::IDYES) return true;
    std::string nome = v.Modelo->NomeArquivo;
    if (nome.empty() || v.NomeProvisorio) {
        plat::DialogoArquivo d;
        d.Titulo = "Salvar Como...";
        d.Filtro = "Arquivo Nativo (bw3)|*.bw3";
        d.IndiceFiltro = 1;
        d.NomeArquivo = nome.empty() ? std::string("projeto.bw3") : plat::ExtrairNomeArquivo(nome);
        d.PastaInicial = nome.empty() ? std::string() : plat::ExtrairPasta(nome);
        const plat::ResultadoArquivo escolhido = plat::Ui().DialogoSalvar(d);
        if (!escolhido.ok) return false;
        // A project, whatever the name typed: as every save of the model, never a drawing.
        nome = plat::TrocarExtensao(escolhido.caminho, ".bw3");
        if (v.NomeProvisorio && plat::ArquivoExiste(nome) &&
            plat::Ui().CaixaMensagem("Este arquivo já existe, deseja substitui-lo?", "Atenção!",
                                     plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) != plat::IDYES)
            return false;
    }
    if (!v.SalvarNativo(nome)) return false;
    v.NomeProvisorio = 0;
    return true;
}

int Novo(CGfx3D& v, const std::string&, int) {
    // Before the question: a refused command asks nothing.
    if (v.RecusarTrocaDoModelo()) return 1;
    if (!SalvarAntesDeDescartar(v)) return 1;
    InterromperComando(v);
    v.EscreverMensagem("Nova Estrutura");
    v.NovoModelo();
    v.DefinirEstado(0, 0, 0, 0);
    v.EnviarMensagemGfx("PAGINA", "0");
    v.AtualizarTitulo("");
    v.DefinirAlterado(false);
    return 1;
}

int Consistencia(CGfx3D& v, const std::string&, int) {
    // It merges nodes that lie too close, which moves the others in the list.
    if (v.RecusarTrocaDoModelo()) return 1;
    InterromperComando(v);
    v.SalvarDesfazer();
    if (v.ServicosAnalise.TestarConsistencia) v.ServicosAnalise.TestarConsistencia();
    v.AtualizarTela();
    return 1;
}

// The number at the start of a text: decimal with an optional sign, 0 when there is none.
std::int32_t NumeroInicial(std::string_view s) {
    std::size_t i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
    long long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (n < 0x80000000LL) n = n * 10 + (s[i] - '0');
    if (negativo) n = -n;
    if (n > 0x7FFFFFFFLL) n = 0x7FFFFFFFLL;
    if (n < -0x80000000LL) n = -0x80000000LL;
    return static_cast<std::int32_t>(n);
}

void LiberarPlugin(CGfx3D& v) {
    v.ModuloPlugin = nullptr;
    v.BibliotecaPlugin.Liberar();
}

int Plugin(CGfx3D& v, const std::string& texto, int) {
    // The running plug-in's code is on the stack: its library must stay loaded until it returns.
    if (v.Flags.PluginAtivo) {
        v.RecusarComando(CGfx3D::MensagemPluginEmExecucao);
        return 1;
    }
    // The numbers of the text become the command state: no prompt may go on waiting on it.
    InterromperComando(v);
    v.DefinirEstado(ecPlugin, 0, 0, 0);
    v.ExecutarComando("CANCELAR", plat::OrigemTeclado);
    v.Comando.Estado = 0;

    std::string copia = plat::MinusculasAnsi(texto);
    const std::size_t cifrao = copia.find('$', 7);
    if (cifrao != std::string::npos) {
        const std::string numeros = copia.substr(cifrao + 1);
        copia.resize(cifrao);
        v.Comando.Estado = NumeroInicial(numeros);
        const std::size_t segundo = numeros.find('$');
        if (segundo != std::string::npos)
            v.Comando.Passo = NumeroInicial(std::string_view(numeros).substr(segundo + 1));
    }

    if (v.BibliotecaPlugin.Carregada()) LiberarPlugin(v);
    v.UltimoComando = texto;

    S_PlugInModule* modulo = nullptr;
    if (v.BibliotecaPlugin.Carregar(copia.substr(7))) {
        modulo = ModuloDaBiblioteca(v.BibliotecaPlugin);
        if (!modulo) LiberarPlugin(v);
    }
    if (modulo) {
        v.ModuloPlugin = modulo;
        if (modulo->VersaoModulo > 0) {
            // The value formatter is the host's own (its text slot is the host's string);
            // a library run here gets the data query in its place.
            const auto formatador = modulo->HostFormatarValor;
            v.PreencherServicos(modulo);
            modulo->HostFormatarValor = formatador;
            modulo->HostConsultarDados = {&CGfx3D::ConsultarDados, &v};
            const CGfx3D::SAntesExterno antes = v.GuardarAntesExterno();
            try {
                const CGfx3D::CPluginEmExecucao ativo(v, &antes);
                const CGfx3D::CExecucaoExterna execucao(v);
                // The plug-in may wait for threads of its own that call the host services.
                const plat::ChamadaExterna externa;
                if (modulo->Executar) modulo->Executar();
            } catch (const std::exception& e) {
                v.EscreverMensagem(std::string("Erro no plugin: ") + e.what());
            } catch (...) {
                v.EscreverMensagem("Erro no plugin");
            }
            LiberarPlugin(v);
            // One picture at the end, whether or not the run's end brought the model up to date.
            const CGfx3D::CTelaAdiada adiada(v);
            // The nodes it left without a bar go now, in its one undo step.
            v.RemoverNosSoltosDoPlugin();
            v.ConcluirAlteracaoExterna(antes);
            v.EnviarMensagemGfx("UPDATE_IHM", nullptr);
            v.DefinirEstado(0, 0, 0, 0);
            v.AtualizarTela();
        }
    } else {
        // A request for it (a plug-in's host operation) answers that it did not run.
        v.RecusarComando("Erro carregando plugin: " + plat::MaiusculasAnsi(std::string_view(texto).substr(7)));
    }
    v.UltimoComando.clear();
    // The numbers of the text were the plug-in's: with no run they must not stay as a state.
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int Analisar(CGfx3D& v, const std::string&, int) {
    // The run renumbers and tests the model, merging nodes, and reads its results back by node.
    if (v.RecusarTrocaDoModelo()) return 1;
    InterromperComando(v);
    CGfx3D::SServicosAnalise& s = v.ServicosAnalise;
    if (s.ObterModuloAnalise) v.PreencherServicos(s.ObterModuloAnalise());
    const std::uint8_t textos = v.Exibir->DesenharTextos;
    v.Exibir->DesenharTextos = 0;
    v.Redesenhar();
    if (s.Analisar) {
        s.Analisar("");
    } else if (plat::ResolverBiblioteca("segora.dll").empty()) {
        plat::Ui().CaixaMensagem("O módulo de cálculo não foi encontrado", "Quelmar", plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
    } else {
        plat::Ui().MostrarMensagem("O módulo de cálculo não foi carregado");
    }
    v.DefinirEstado(0, 0, 0, 0);
    if (v.OnExecutarComando) v.OnExecutarComando("SAVE");
    if (v.Exibir) v.Exibir->DesenharTextos = textos;
    return 1;
}

int UltimoComandoUsado(CGfx3D& v, const std::string&, int) {
    v.EscreverMensagem("Último comando usado: " + v.UltimoComando);
    if (v.JanelaPrincipal) v.JanelaPrincipal->DefinirLinhaComando(v.UltimoComando);
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int PesoProprio(CGfx3D& v, const std::string&, int) {
    InterromperComando(v);
    v.Modelo->GerarPesoProprio();
    v.EscreverMensagem("Estado de Peso Próprio/Ação Permanente atualizado.");
    return 1;
}

int Distancia(CGfx3D& v, const std::string& texto, int) {
    v.UltimoComando = texto;
    float a[3] = {}, b[3] = {};
    if (v.PedirPonto("Distância do ponto:", a)) return 1;
    v.DefinirElastico3D(4, a[0], a[1], a[2]);
    if (v.PedirPonto("Até o ponto:", b)) return 1;
    const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], dz = double(b[2]) - a[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    v.EscreverMensagem(
        plat::FormatarC("Distância = %.4f,  dx = %.4f,  dy = %.4f,  dz = %.4f", d, dx, dy, dz));
    return 1;
}

// The general commands in the order they are tried. Rows without an action belong to
// commands this build does not offer yet: they keep their place, and their texts go on to
// the rows below.
const LinhaComando TabelaGeral[] = {
    {"???", Casamento::Inteiro, &Manutencao},
    {"cursor#", Casamento::Contem, &Manutencao, "Imprimir"},
    {"QORVIN", Casamento::Inteiro, &Manutencao},
    {"b2", Casamento::Inteiro, &Manutencao},
    {"SE", Casamento::Inteiro, &Manutencao},
    {"BS", Casamento::Inteiro, &Manutencao},
    {"DRtote", Casamento::Inteiro, &Manutencao},
    {"DRFIM", Casamento::Inteiro, &Manutencao},
    {"Set1", Casamento::Inteiro, &Manutencao},
    {"pasta", Casamento::Inteiro, &Manutencao},
    {"executavel", Casamento::Inteiro, &Manutencao},
    {"teste", Casamento::Inteiro, &Manutencao},
    {"ident", Casamento::Inteiro, &Manutencao},
    {"girar", Casamento::Inteiro, &Manutencao},
    {"limparlig", Casamento::Inteiro, &Manutencao},
    {"locbarra", Casamento::Inteiro, &Manutencao},
    {"locponto", Casamento::Inteiro, &Manutencao},
    {"scaleby", Casamento::Inteiro, &Manutencao},
    {"unlockhipoteses", Casamento::Inteiro, &Manutencao},
    {"unlockvm", Casamento::Inteiro, &Manutencao},
    {"arredondarxyz", Casamento::Inteiro, &Manutencao},
    {"LimparModelo", Casamento::Inteiro, &Manutencao},
    {"unlockpav", Casamento::Inteiro, &Manutencao},
    {"**", Casamento::Contem, &Ignorar},
    {"purge", Casamento::Inteiro, &Manutencao},
    {"V3D", Casamento::Inteiro, &Manutencao},
    {"VERSAO", Casamento::Inteiro, &Manutencao},
    {"PAV_CLEAR", Casamento::Inteiro, &Manutencao},
    {"ZOUT", Casamento::Inteiro, &Interativo},
    {"ZIN", Casamento::Inteiro, &Interativo},
    {"ZOUT_W", Casamento::Inteiro, &Interativo},
    {"ZIN_W", Casamento::Inteiro, &Interativo},
    {"ZEN", Casamento::Inteiro, &Interativo},
    {"PROJ_XY", Casamento::Inteiro, &Interativo},
    {"PROJ_XZ", Casamento::Inteiro, &Interativo},
    {"PROJ_YZ", Casamento::Inteiro, &Interativo},
    {"VISTA_3D", Casamento::Inteiro, &Interativo},
    {"Imprimir", Casamento::Inteiro, &Interativo},
    {"_SET_LAYER", Casamento::Contem, &VistaLayer},
    {"ALINHAR_", Casamento::Inteiro, &VistaLayer},
    {"ADICIONAPRIMEIRAVISTA", Casamento::Inteiro, &VistaLayer},
    {"ADICIONAVISTA", Casamento::Inteiro, &VistaLayer},
    {"SOBRESCREVERVISTA_", Casamento::Contem, &VistaLayer},
    {"REMOVERVISTA_", Casamento::Contem, &VistaLayer},
    {"CARREGARVISTA", Casamento::Contem, &VistaLayer},
    {"SEL_PLANO", Casamento::Inteiro, &VistaLayer},
    {"IsolaLayer", Casamento::Inteiro, &VistaLayer},
    {"CongelaLayer", Casamento::Inteiro, &VistaLayer},
    {"DescongelarTodosLayer", Casamento::Inteiro, &VistaLayer},
    {"AliPla", Casamento::Inteiro, &VistaLayer},
    {"NLY", Casamento::Inteiro, &VistaLayer},
    {"gir", Casamento::Inteiro, &Manutencao},
    {"PAN_MOUSE_ATIVAR", Casamento::Inteiro, &Interativo},
    {"PAN_MOUSE_DESATIVAR", Casamento::Inteiro, &FimPanMouse},
    {"_F1", Casamento::Inteiro, &Continuar, "CANCELAR"},
    {"_F9", Casamento::Inteiro, &VistaLayer},
    {"PASTE", Casamento::Inteiro, &Colar},
    {"COPY", Casamento::Inteiro, &Copiar},
    {"UNDO", Casamento::Inteiro, &DesfazerRefazer},
    {"REDO", Casamento::Inteiro, &DesfazerRefazer},
    {"CANCELAR", Casamento::Inteiro, &Interativo},
    {"REDRAW", Casamento::Inteiro, &VistaLayer},
    {"__CENTER", Casamento::Inteiro, &Centralizar},
    {"ISO_SW", Casamento::Inteiro, &VistaLayer},
    {"ISO_SE", Casamento::Inteiro, &VistaLayer},
    {"ISO_NE", Casamento::Inteiro, &VistaLayer},
    {"ISO_NW", Casamento::Inteiro, &VistaLayer},
    {"PAN", Casamento::Inteiro, &Interativo},
    {"ORBIT", Casamento::Inteiro, &Interativo},
    {"visivel", Casamento::Inteiro, &VistaLayer},
    {"ESCONDER", Casamento::Inteiro, &VistaLayer},
    {"CORTAR", Casamento::Inteiro, &VistaLayer},
    {"SHOWLINES", Casamento::Inteiro, &VistaLayer},
    {"UCS", Casamento::Inteiro, &Interativo},
    {"ZBOX", Casamento::Inteiro, &Interativo},
    {"NEW", Casamento::Inteiro, &Novo},
    {"CONSISTENCIA", Casamento::Inteiro, &Consistencia},
    {"PLUGIN$", Casamento::Prefixo, &Plugin},
    {"ANAL", Casamento::Inteiro, &Analisar},
    {"LC", Casamento::Inteiro, &UltimoComandoUsado},
    {"Janela_LAYER", Casamento::Inteiro, &VistaLayer},
    {"APP", Casamento::Inteiro, &PesoProprio},
    {"DIST", Casamento::Inteiro, &Distancia},
};

constexpr std::size_t NumeroLinhas = std::size(TabelaGeral);

std::size_t LinhaDe(const char* nome) {
    for (std::size_t i = 0; i < NumeroLinhas; ++i)
        if (std::strcmp(TabelaGeral[i].Nome, nome) == 0) return i;
    return NumeroLinhas;
}

// Pages whose handler's success also returns the interpreter to idle.
bool PaginaVoltaAoOcio(int pagina) {
    return pagina == CGfx3D::PaginaAcoes || pagina == CGfx3D::PaginaDimensionamento ||
           pagina == CGfx3D::PaginaLigacoes || pagina == CGfx3D::PaginaResultados;
}

} // namespace

bool CGfx3D::RecusarTrocaDoModelo() {
    if (!Flags.PluginAtivo) return false;
    RecusarComando(MensagemTrocaDuranteOPlugin);
    return true;
}

CGfx3D::CPluginEmExecucao::CPluginEmExecucao(CGfx3D& vista, const SAntesExterno* antes)
    : v_(vista), antes_(vista.antesDoPlugin_),
      manter_(vista.Modelo && vista.Modelo->Geometria.Barras.ManterNosSoltos),
      manterCargas_(vista.Modelo && vista.Modelo->Carregamentos.Concentradas.ManterPosicoes),
      ativo_(vista.Flags.PluginAtivo) {
    v_.Flags.PluginAtivo = 1;
    v_.antesDoPlugin_ = antes;
    if (v_.Modelo) {
        v_.Modelo->Geometria.Barras.ManterNosSoltos = true;
        v_.Modelo->Carregamentos.Concentradas.ManterPosicoes = true;
    }
}

CGfx3D::CPluginEmExecucao::~CPluginEmExecucao() {
    // No command replaces the model while a plug-in runs: it is the one the run began with.
    if (v_.Modelo) {
        v_.Modelo->Geometria.Barras.ManterNosSoltos = manter_;
        v_.Modelo->Carregamentos.Concentradas.ManterPosicoes = manterCargas_;
    }
    v_.antesDoPlugin_ = antes_;
    v_.Flags.PluginAtivo = ativo_;
}

void CGfx3D::RemoverNosSoltosDoPlugin() {
    if (Modelo && !Modelo->Geometria.Barras.ManterNosSoltos) Modelo->LiberarNosSoltos();
    if (Modelo) {
        CListaCConcentradas& cargas = Modelo->Carregamentos.Concentradas;
        if (!cargas.ManterPosicoes && cargas.ConsolidacaoAdiada) cargas.Consolidar();
    }
}

S_PlugInModule* ModuloDaBiblioteca(const plat::Biblioteca& b) {
    auto obter = reinterpret_cast<FuncaoGetPlugInModule>(b.Simbolo(NomeExportacaoPlugin));
    if (!obter) return nullptr;
    try {
        return obter();
    } catch (...) {
        return nullptr;
    }
}

int CGfx3D::ExecutarComando(const std::string& textoRecebido, int origem) {
    // A command may change the geometry in any way: a run's additions start a new batch.
    FecharLoteExterno();
    if (AoReceberComando) AoReceberComando(textoRecebido, origem);
    if (!Flags.AceitaComandos) return 1;
    if (textoRecebido.empty()) return 1;
    std::string texto = textoRecebido;
    if (Ocioso()) {
        // At the idle prompt "ENTER" runs the last command again and a click does nothing.
        if (plat::IguaisSemCaixa(texto, "ENTER"))
            texto = UltimoComando;
        else if (origem == plat::OrigemMouse)
            return 1;
    }
    const std::string maiusculo = plat::MaiusculasAnsi(texto);

    for (std::size_t i = 0; i < NumeroLinhas; ++i) {
        const LinhaComando& linha = TabelaGeral[i];
        if (!linha.Acao || !Casa(linha, texto, maiusculo)) continue;
        const int r = linha.Acao(*this, texto, origem);
        if (r > 0) return 1;
        if (r == 0) return 0; // the command decided that nothing took the text
        // The text goes on from the row named, or from the next one.
        if (linha.Continua) i = LinhaDe(linha.Continua) - 1;
    }

    // The connection commands answer on every page; a program that never bound them says so.
    // A text the connection handler has seen is not offered to it again as the page's own.
    const bool ligacao = maiusculo.rfind("LIG_", 0) == 0;
    if (ligacao) {
        if (!ComandosPagina[PaginaLigacoes])
            EscreverMensagem("**Comando " + texto + " recusado: o programa não ligou os comandos das ligações");
        else if (ComandosPagina[PaginaLigacoes](texto, origem))
            return 1;
    }

    if (ComandosAdicionais && ComandosAdicionais(texto, origem)) return 1;

    const int pagina = Pagina;
    if ((pagina == PaginaGeometria || PaginaVoltaAoOcio(pagina)) && ComandosPagina[pagina] &&
        !(ligacao && pagina == PaginaLigacoes)) {
        if (ComandosPagina[pagina](texto, origem)) {
            if (PaginaVoltaAoOcio(pagina)) DefinirEstado(0, 0, 0, 0);
            return 1;
        }
    }

    if (ProcessarResposta(texto, origem)) return 1;
    DefinirEstado(0, 0, 0, 0);
    return 0;
}

// ---------------------------------------------------------------- Host part of module records

namespace {

CGfx3D* Vista(void* contexto) {
    return static_cast<CGfx3D*>(contexto);
}

// Every service catches everything: no exception may cross into a plug-in. A call from
// another thread (the analysis library's calculation thread) runs on the user-interface
// thread, which owns the model and the windows, and is waited for.
template <class F> auto Protegido(F f, decltype(f()) falha) noexcept -> decltype(f()) {
    try {
        return plat::ExecutarNaThreadInterface(f);
    } catch (...) {
        return falha;
    }
}

// The prompts wait in the user-interface thread's own loop: from any other thread they are
// refused as interrupted, with the caller's buffer untouched. A prompt is a host service for
// as long as it waits: the answers and the commands typed meanwhile change the model, so the
// calls of the plug-in's threads are served by the prompt's loop between them, never on those
// threads beside them.
template <class F> std::int32_t Pergunta(void* c, F f) noexcept {
    if (!plat::NaThreadInterface()) return 1;
    try {
        const plat::ServicoHost servico;
        // The user may change the model while the prompt waits.
        Vista(c)->FecharLoteExterno();
        return f();
    } catch (...) {
        return 1;
    }
}

void SvcDefinirEstado(void* c, std::int32_t e, std::int32_t p, std::int32_t m, std::int32_t t) {
    // The state shows in the windows: from a plug-in's own thread it waits for the interface.
    if (plat::ServidoForaDaInterface()) {
        plat::PostarNaThreadInterface([c, e, p, m, t] { SvcDefinirEstado(c, e, p, m, t); });
        return;
    }
    Protegido(
        [&] {
            Vista(c)->DefinirEstado(e, p, static_cast<std::uint32_t>(m), t);
            return 0;
        },
        0);
}

std::int32_t SvcAdicionarNo(void* c, std::int32_t i, float x, float y, float z, float tolerancia) {
    return Protegido(
        [&] {
            auto* nos = static_cast<CListaPontos*>(c);
            if (nos->LoteExterno) nos->LoteExterno->AntesDeAdicionar();
            return nos->DefinirOuAdicionarNo(i, x, y, z, tolerancia);
        },
        -1);
}

std::int32_t SvcAdicionarBarra(void* c, std::int32_t barra, std::int32_t no1, std::int32_t no2) {
    return Protegido(
        [&] {
            auto* barras = static_cast<CListaLinhas*>(c);
            if (barras->Pontos && barras->Pontos->LoteExterno) barras->Pontos->LoteExterno->AntesDeAdicionar();
            return barras->AdicionarBarra(barra, no1, no2);
        },
        -1);
}

std::int32_t SvcOperacao(void* c, std::int32_t indice, std::int32_t codigo, void* buffer) {
    // As Protegido, the answer of a failure worked out only when there is one.
    try {
        return plat::ExecutarNaThreadInterface([&] {
            Vista(c)->PrepararOperacaoExterna(codigo);
            return CGfx3D::ExecutarOperacao(c, indice, codigo, buffer);
        });
    } catch (...) {
        return RespostaDeRecusaHost(codigo);
    }
}

// What a host operation does to the batch of a run's additions. Most leave the node and
// bar lists as they are: the data of bars and nodes, loads and states, layers, model-wide
// values, the progress window, a line in the message window. Moving a node, renumbering,
// composite-beam upkeep, the other actions and the floor stream end it. An address lets
// the plug-in change the geometry behind every service.
enum class EfeitoNoLote { Nenhum, Encerra, Veda };

EfeitoNoLote EfeitoDaOperacao(std::int32_t codigo) {
    const bool leitura = (codigo & OP_LEITURA) != 0;
    const int op = codigo & (OP_MASCARA_CATEGORIA | OP_MASCARA_OPERACAO);
    switch (op & OP_MASCARA_CATEGORIA) {
    case OP_CAT_BARRAS:
        if (op == OP_BARRA && leitura) return EfeitoNoLote::Veda;
        if (op == OP_BARRA_RENUMERAR || (op >= OP_VIGA_MISTA_BARRA && op <= OP_COMBINACAO_VIGA_MISTA))
            return EfeitoNoLote::Encerra;
        return EfeitoNoLote::Nenhum;
    case OP_CAT_NOS:
        if (op == OP_NO_ENDERECO && leitura) return EfeitoNoLote::Veda;
        if (op == OP_NO_RENUMERAR || (!leitura && (op == OP_NO_BUSCAR || op == OP_NO_COORDENADAS)))
            return EfeitoNoLote::Encerra;
        return EfeitoNoLote::Nenhum;
    case OP_CAT_CARGAS:
    case OP_CAT_ESTADOS:
    case OP_CAT_LAYERS:
    case OP_CAT_PROGRESSO:
        return EfeitoNoLote::Nenhum;
    case OP_CAT_MODELO:
        if (op == OP_ENDERECO_MODELO) return EfeitoNoLote::Veda;
        return op == OP_ATUALIZAR_MODELO ? EfeitoNoLote::Encerra : EfeitoNoLote::Nenhum;
    case OP_CAT_ACOES:
        return op == OP_MENSAGEM ? EfeitoNoLote::Nenhum : EfeitoNoLote::Encerra;
    default:
        return EfeitoNoLote::Encerra;
    }
}

void SvcMensagem(void* c, const char* texto) {
    Protegido(
        [&] {
            if (texto) Vista(c)->EscreverMensagem(texto);
            return 0;
        },
        0);
}

std::int32_t SvcPedirInteiro(void* c, const char* pergunta, std::int32_t* resposta) {
    return Pergunta(c,
        [&] {
            std::int32_t n = resposta ? *resposta : 0;
            const int r = Vista(c)->PedirInteiro(pergunta ? pergunta : "", n);
            if (r == 0 && resposta) *resposta = n;
            return r;
        });
}

std::int32_t SvcPedirReal(void* c, const char* pergunta, float* resposta) {
    return Pergunta(c,
        [&] {
            float x = resposta ? *resposta : 0.0f;
            const int r = Vista(c)->PedirReal(pergunta ? pergunta : "", x);
            if (r == 0 && resposta) *resposta = x;
            return r;
        });
}

void CopiarResposta(const std::string& s, char* destino) {
    if (!destino) return;
    const std::size_t n = std::min(s.size(), TamanhoRespostaTextoHost - 1);
    std::memcpy(destino, s.data(), n);
    destino[n] = '\0';
}

std::int32_t SvcPedirTexto(void* c, const char* pergunta, char* resposta) {
    return Pergunta(c,
        [&] {
            std::string s;
            const int r = Vista(c)->PedirTexto(pergunta ? pergunta : "", s);
            if (r == 0) CopiarResposta(s, resposta);
            return r;
        });
}

std::int32_t SvcPedirPonto(void* c, const char* pergunta, float* resposta) {
    return Pergunta(c,
        [&] {
            float p[3] = {};
            const int r = Vista(c)->PedirPonto(pergunta ? pergunta : "", p);
            if (r == 0 && resposta) std::memcpy(resposta, p, sizeof p);
            return r;
        });
}

std::int32_t SvcSelecionar(void* c, const char* pergunta, std::int32_t tipos, std::int32_t tiposBarra) {
    return Pergunta(c,
        [&] {
            return Vista(c)->SelecionarEntidades(pergunta ? pergunta : "", static_cast<std::uint32_t>(tipos),
                                                 static_cast<std::uint32_t>(tiposBarra));
        });
}

std::int32_t SvcPedirOpcao(void* c, const char* pergunta, const char* lista, char* escolha) {
    return Pergunta(c,
        [&] {
            std::string s;
            const int r = Vista(c)->PedirOpcao(pergunta ? pergunta : "", lista ? lista : "", &s);
            if (r == 0) CopiarResposta(s, escolha);
            return r;
        });
}

// The program-wide formatter; the text slot is a std::string the caller owns.
void SvcFormatarValor(void* textoSaida, void*, double valor) {
    Protegido(
        [&] {
            if (textoSaida) *static_cast<std::string*>(textoSaida) = FormatarValor(valor);
            return 0;
        },
        0);
}

} // namespace

CGfx3D::CExecucaoExterna::CExecucaoExterna(CGfx3D& vista) : v_(vista) {
    if (v_.Modelo) v_.Modelo->Geometria.LoteExterno.IniciarExecucao();
}

CGfx3D::CExecucaoExterna::~CExecucaoExterna() {
    if (v_.Modelo) v_.Modelo->Geometria.LoteExterno.FinalizarExecucao();
}

void CGfx3D::PrepararOperacaoExterna(std::int32_t codigo) {
    if (!Modelo || !Modelo->Geometria.LoteExterno.EmExecucao()) return;
    switch (EfeitoDaOperacao(codigo)) {
    case EfeitoNoLote::Nenhum:
        return;
    case EfeitoNoLote::Veda:
        Modelo->Geometria.LoteExterno.Vedar();
        return;
    case EfeitoNoLote::Encerra:
        Modelo->Geometria.LoteExterno.Fechar();
    }
}

void CGfx3D::FecharLoteExterno() {
    if (Modelo) Modelo->Geometria.LoteExterno.Fechar();
}

void CGfx3D::PreencherServicos(S_PlugInModule* registro) {
    if (!registro) return;
    registro->HostDefinirEstado = {&SvcDefinirEstado, this};
    registro->ComandoHost = &Comando;
    registro->HostAdicionarNo = {&SvcAdicionarNo, &Modelo->Geometria.Nos};
    registro->HostAdicionarBarra = {&SvcAdicionarBarra, &Modelo->Geometria.Barras};
    registro->HostOperacao = {&SvcOperacao, this};
    registro->HostMensagem = {&SvcMensagem, this};
    registro->HostPedirInteiro = {&SvcPedirInteiro, this};
    registro->HostPedirReal = {&SvcPedirReal, this};
    registro->HostPedirTexto = {&SvcPedirTexto, this};
    registro->HostPedirPonto = {&SvcPedirPonto, this};
    registro->HostSelecionar = {&SvcSelecionar, this};
    registro->HostPedirOpcao = {&SvcPedirOpcao, this};
    registro->ToleranciaNos = 0.01f;
    registro->UnidadeComprimento = UnidadeComprimentoAtual;
    registro->UnidadeForca = UnidadeForcaAtual;
    registro->JanelaHost = Janela ? Janela->window() : nullptr;
    registro->FormHost = Formulario;
    registro->HostFormatarValor = {&SvcFormatarValor, Formulario};
}

std::intptr_t CGfx3D::ConsultarDados(void* vista, std::int32_t codigo) noexcept {
    auto* v = static_cast<CGfx3D*>(vista);
    try {
        const std::int32_t categoria = (codigo >> 16) & 0xF;
        if (v && categoria == 5 && (codigo & 0xFFFFF) == 0x50022)
            // The model is read where the other services read it: on the interface thread,
            // as a host service.
            return plat::ExecutarNaThreadInterface([v]() -> std::intptr_t {
                return v->Modelo ? reinterpret_cast<std::intptr_t>(&v->Modelo->Geometria.DadosGeracao) : 0;
            });
    } catch (...) {
        try {
            plat::Ui().MostrarMensagem(plat::FormatarC("Erro na operação %x", static_cast<unsigned>(codigo)));
        } catch (...) {
        }
    }
    return 0;
}
