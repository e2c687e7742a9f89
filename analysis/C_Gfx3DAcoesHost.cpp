// Categories 7, 8 and 9: host actions through the main window's callbacks, the floor-data
// stream and the progress window.
#include "C_OperacoesHost.h"

#include <cstring>
#include <string>
#include <vector>

#include "FilaEntrada.h"
#include "ServicosShell.h"
#include "Texto.h"
#include "Thread.h"

namespace operacoes {

namespace {

// A command a plug-in asked for answers that it ran only when it did: a command refused (a
// plug-in's run refuses what would rebuild the model under it), or one that failed, answers 0,
// and the message window says why.
int ComandoFormulario(const Pedido& p, const char* comando) {
    if (!p.Vista.OnExecutarComando) return 0;
    const CGfx3D::CPedidoExterno pedido(p.Vista);
    const int r = p.Vista.OnExecutarComando(comando);
    return r != 0 && !pedido.Recusado() ? 1 : 0;
}

int ComandoInterpretador(const Pedido& p, const std::string& texto) {
    const CGfx3D::CPedidoExterno pedido(p.Vista);
    const int r = p.Vista.ExecutarComando(texto, plat::OrigemTeclado);
    if (pedido.Recusado()) return 0;
    // No handler took it: what the window says of such a typed text.
    if (r == 0) p.Vista.EscreverMensagem("Comando fora de contexto: " + plat::MaiusculasAnsi(texto));
    return r != 0 ? 1 : 0;
}

int ExcluirSelecionados(const Pedido& p) {
    CModelo& m = p.Modelo();
    m.Geometria.Barras.ExcluirSelecionados();
    m.Geometria.Nos.ExcluirSelecionados();
    m.Carregamentos.Distribuidas.ExcluirSelecionados();
    m.Carregamentos.Concentradas.ExcluirSelecionados();
    m.Geometria.Renumerar();
    m.Carregamentos.Distribuidas.RemoverOrfas();
    m.Carregamentos.Concentradas.RemoverOrfas();
    return 1;
}

int Mensagem(const Pedido& p) {
    const std::string texto = LerTexto(p, TamanhoCaminhoHost);
    // Straight to the main window: the view's mute flag does not apply.
    if (!p.Vista.OnEscreverMensagem) return 0;
    if (plat::ServidoForaDaInterface()) {
        // A plug-in's own thread: the line waits for the interface thread.
        CGfx3D& vista = p.Vista;
        plat::PostarNaThreadInterface([&vista, texto] {
            if (vista.OnEscreverMensagem) vista.OnEscreverMensagem(texto);
        });
        return 1;
    }
    p.Vista.OnEscreverMensagem(texto);
    return 1;
}

// Opening a page answers whether that page is the one in effect afterwards: a switch refused
// (one that would run the analysis under a running plug-in) or failed (a check or a question
// the user declined) says why and answers 0.
int Pagina(const Pedido& p) {
    if (p.Leitura()) return Valor<std::int32_t>(p, static_cast<std::int8_t>(p.Vista.Pagina));
    const std::int32_t pedida = Ler<std::int32_t>(p);
    if (pedida < CGfx3D::PaginaInicio || pedida > CGfx3D::PaginaResultados)
        throw ValorRecusado("a página " + std::to_string(pedida) + " não existe (0 a " +
                            std::to_string(CGfx3D::PaginaResultados) + ")");
    if (!p.Vista.OnMensagemGfx) return 0;
    const CGfx3D::CPedidoExterno pedido(p.Vista);
    p.Vista.OnMensagemGfx("PAGINA", std::to_string(pedida).c_str());
    return !pedido.Recusado() && p.Vista.Pagina == pedida ? 1 : 0;
}

constexpr Operacao Acoes[] = {
    {OP_SALVAR, [](const Pedido& p) { return ComandoFormulario(p, "SAVE"); }},
    {OP_ZOOM_EXTENSAO, [](const Pedido& p) { return ComandoFormulario(p, "ZEN"); }},
    {OP_VISTA_3D, [](const Pedido& p) { return ComandoFormulario(p, "VISTA_3D"); }},
    {OP_EXCLUIR_SELECIONADOS, &ExcluirSelecionados},
    {OP_LIMPAR_SELECAO,
     [](const Pedido& p) {
         p.Vista.SelecionarTudo(false);
         return 1;
     }},
    {OP_PURGE, [](const Pedido& p) { return ComandoFormulario(p, "purge"); }},
    {OP_MENSAGEM, &Mensagem},
    {OP_EXECUTAR_PLUGIN,
     [](const Pedido& p) { return ComandoInterpretador(p, "PLUGIN$" + LerTexto(p, TamanhoCaminhoHost)); }},
    {OP_EXECUTAR_COMANDO,
     [](const Pedido& p) {
         // An empty line would repeat the interpreter's last command, which the plug-in never named.
         const std::string texto = LerTexto(p, TamanhoCaminhoHost);
         if (plat::Aparar(texto).empty()) throw ValorRecusado("nenhum comando foi dado");
         return ComandoInterpretador(p, texto);
     }},
    {OP_PAGINA, &Pagina},
};

S_FluxoMemoria& Fluxo(const Pedido& p) {
    return *static_cast<S_FluxoMemoria*>(static_cast<void*>(Bytes(p)));
}

int LerPavimento(const Pedido& p) {
    S_FluxoMemoria& f = Fluxo(p);
    const std::vector<std::uint8_t>& dados = p.Modelo().DadosPavimento;
    if (!f.Redimensionar) throw Recusa();
    std::uint8_t* destino = f.Redimensionar(f.Contexto, dados.size());
    if (!destino && !dados.empty()) throw Recusa();
    if (!dados.empty()) std::memcpy(destino, dados.data(), dados.size());
    f.Dados = destino;
    f.Tamanho = dados.size();
    return 1;
}

int GravarPavimento(const Pedido& p) {
    const S_FluxoMemoria& f = Fluxo(p);
    if (f.Tamanho && !f.Dados) throw Recusa();
    p.Modelo().DadosPavimento.assign(f.Dados, f.Dados + f.Tamanho);
    return 1;
}

constexpr Operacao Pavimento[] = {
    {OP_LER_PAVIMENTO, &LerPavimento},
    {OP_GRAVAR_PAVIMENTO, &GravarPavimento},
};

constexpr Operacao JanelaProgresso[] = {
    {OP_PROGRESSO_INICIAR,
     [](const Pedido& p) {
         ProgressoAtual().Iniciar(LerTexto(p, TamanhoCaminhoHost), 0);
         return 1;
     }},
    {OP_PROGRESSO_DEFINIR,
     [](const Pedido& p) {
         ProgressoAtual().DefinirProgresso(Ler<std::int32_t>(p));
         return 1;
     }},
    {OP_PROGRESSO_FECHAR,
     [](const Pedido&) {
         ProgressoAtual().Fechar();
         return 1;
     }},
};

} // namespace

int AcaoHost(const Pedido& p) {
    return Despachar(Acoes, p);
}
int FluxoPavimento(const Pedido& p) {
    return Despachar(Pavimento, p);
}
int Progresso(const Pedido& p) {
    return Despachar(JanelaProgresso, p);
}

} // namespace operacoes
