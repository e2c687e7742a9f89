// Opening and saving by file type: the project reader and writer, the DXF and S2K importers,
// import plug-ins "imp_" + extension beside the program, macro files and the DXF export; and
// the host operations on nodes, bars and layers through which importers, exporters and
// plug-ins reach the model.
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Arquivos.h"
#include "C_DxfExport.h"
#include "C_DxfImport.h"
#include "C_Gfx3D.h"
#include "C_S2KImport.h"
#include "F_DxfExport.h"
#include "FilaEntrada.h"
#include "S_ImportModule.h"
#include "Sistema.h"
#include "Texto.h"
#include "Ui.h"
#include "U_unidades.h"

namespace {

constexpr const char* PluginDxf = "KADRINO.dll";
constexpr std::size_t MaximoLinhaMacro = 255;

// Member design adds the recount of composite beams to its manager; until then there is
// nothing to recount.
template <class Travamentos> void VerificarVigasMistas(Travamentos& t) {
    if constexpr (requires { t.VerificarVigasMistas(false); }) t.VerificarVigasMistas(false);
}

// An extension that may name a library: letters and digits only, so that the name can never
// reach another folder or file.
bool ExtensaoSimples(std::string_view extensao) {
    return !extensao.empty() && std::all_of(extensao.begin(), extensao.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool CopiarCampo(char (&campo)[TamanhoCaminhoImportacao], const std::string& texto) {
    if (texto.size() >= sizeof campo) return false;
    std::memset(campo, 0, sizeof campo);
    std::memcpy(campo, texto.data(), texto.size());
    return true;
}

// What the import reads, in the dialogs' order; the plug-in's format has no entry of its own.
struct Formato {
    const char* extensao;
    const char* descricao;
    FormatoImportacao tipo;
};
constexpr Formato Formatos[] = {{".dxf", "Drawing Interchange Format", FormatoImportacao::Dxf},
                                {".bw3", "Arquivo Nativo", FormatoImportacao::Projeto},
                                {".em", nullptr, FormatoImportacao::Plugin},
                                {".s2k", "Arquivo S2K", FormatoImportacao::S2k}};

} // namespace

FormatoImportacao FormatoDaExtensao(std::string_view extensao) {
    for (const Formato& f : Formatos)
        if (plat::IguaisSemCaixa(extensao, f.extensao)) return f.tipo;
    return FormatoImportacao::Outro;
}

std::string FiltroImportacao() {
    std::string todos, proprios;
    for (const Formato& f : Formatos) {
        const std::string padrao = std::string("*") + f.extensao;
        todos += (todos.empty() ? "" : ";") + padrao;
        if (f.descricao) proprios += std::string("|") + f.descricao + "|" + padrao;
    }
    return "Arquivos Suportados|" + todos + proprios + "|Todos os arquivos|*.*";
}

// ---- Opening ---------------------------------------------------------------------------------

int CGfx3D::AbrirArquivo(std::string& arquivo, int substituir) {
    if (!plat::ArquivoExiste(arquivo)) {
        ++AberturasFalhas;
        plat::Ui().MostrarMensagem("Este arquivo não existe");
        return 1;
    }
    if (substituir) NovoModelo();

    const std::string extensao = plat::ExtrairExtensao(arquivo);
    const std::string semPonto = extensao.empty() ? std::string() : extensao.substr(1);
    const std::string bibliotecaImportacao =
        ExtensaoSimples(semPonto) ? plat::ResolverBiblioteca("imp_" + semPonto + ".dll") : std::string();

    // The importers and plug-ins reach the model through the services of a plug-in record.
    S_PlugInModule servicos{};
    PreencherServicos(&servicos);
    const auto ligar = [&](CImport& importador) {
        importador.HostAdicionarNo = servicos.HostAdicionarNo;
        importador.HostAdicionarBarra = servicos.HostAdicionarBarra;
        importador.HostOperacao = servicos.HostOperacao;
    };
    const auto importar = [&](CImport& importador) {
        ligar(importador);
        bool ok;
        {
            const CExecucaoExterna execucao(*this);
            ok = importador.Importar(arquivo) != 0;
        }
        // A refused file is a failed open, told as a project that cannot be read is.
        if (!ok) plat::Ui().MostrarMensagem(importador.Erro());
        return ok;
    };

    bool lidoPorPlugin = false;
    bool falhou = false;    // the file was not read: nothing of it is in the model
    bool importado = false; // a drawing or an exchange file, not a project
    if (!bibliotecaImportacao.empty()) {
        plat::Biblioteca biblioteca;
        FuncaoGetImportModule obter = nullptr;
        if (biblioteca.Carregar(plat::ExtrairNomeArquivo(bibliotecaImportacao),
                                plat::ExtrairPasta(bibliotecaImportacao)))
            obter = reinterpret_cast<FuncaoGetImportModule>(biblioteca.Simbolo(NomeExportacaoImportacao));
        S_ImportModule* registro = obter ? obter() : nullptr;
        if (!registro) {
            EscreverMensagem("Não foi possível carregar o módulo de importação " +
                             plat::ExtrairNomeArquivo(bibliotecaImportacao) + ".");
        } else {
            lidoPorPlugin = true;
            if (registro->VersaoModulo >= 1) {
                // A merge view's import works in that view's own folder.
                const std::string pasta = PastaWorkSpaceVista();
                // The work folder lies inside the private folder of the user.
                if (pasta.empty() || (!plat::PastaExiste(pasta) && !plat::CriarPastas(pasta))) {
                    ++AberturasFalhas;
                    plat::Ui().MostrarMensagem("Não foi possível criar o diretório \"" + pasta + "\"");
                    return 2;
                }
                if (!CopiarCampo(registro->ArquivoImportado, arquivo) ||
                    !CopiarCampo(registro->PastaTrabalho, pasta)) {
                    falhou = true;
                    plat::Ui().MostrarMensagem("O nome do arquivo é longo demais para o módulo de importação.");
                } else {
                    registro->HostAdicionarNo = servicos.HostAdicionarNo;
                    registro->HostAdicionarBarra = servicos.HostAdicionarBarra;
                    registro->HostOperacao = servicos.HostOperacao;
                    registro->ToleranciaNos = servicos.ToleranciaNos;
                    registro->UnidadeComprimento = servicos.UnidadeComprimento;
                    registro->UnidadeForca = servicos.UnidadeForca;
                    registro->JanelaHost = servicos.JanelaHost;
                    registro->FormHost = servicos.FormHost;
                    const bool vazio =
                        !Modelo || (Modelo->Geometria.Nos.Count() == 0 && Modelo->Geometria.Barras.Count() == 0);
                    if (registro->ExecutarImportacao) {
                        std::int32_t resultado = 0;
                        {
                            const CExecucaoExterna execucao(*this);
                            resultado = registro->ExecutarImportacao(registro);
                        }
                        // 0: the module refused the file. What it added before it did goes
                        // with it, as from any file that was not read.
                        if (resultado == 0) {
                            falhou = true;
                            if (substituir || vazio) NovoModelo();
                            plat::Ui().MostrarMensagem("O módulo de importação " +
                                                       plat::ExtrairNomeArquivo(bibliotecaImportacao) +
                                                       " não importou o arquivo:\n" + arquivo +
                                                       "\n\nNada foi importado.");
                        }
                    }
                    arquivo = plat::TrocarExtensao(arquivo, ".bw3");
                }
            }
            biblioteca.Liberar();
            if (Modelo) Modelo->Carregamentos.Concentradas.Consolidar();
        }
    }

    if (!lidoPorPlugin) {
        const FormatoImportacao formato = FormatoDaExtensao(extensao);
        if (formato == FormatoImportacao::Dxf) {
            if (!plat::ResolverBiblioteca(PluginDxf).empty()) {
                ExecutarComando("PLUGIN$KADRINO.DLL", plat::OrigemTeclado);
            } else {
                EscreverMensagem("Lendo arquivo DXF.");
                CDxfImport importador;
                falhou = !importar(importador);
                if (!falhou) EscreverMensagem("Leitura finalizada.");
            }
            // Saving a model read from a drawing writes a project, never over the drawing.
            arquivo = plat::TrocarExtensao(arquivo, ".bw3");
            importado = true;
        } else if (plat::IguaisSemCaixa(extensao, ".mcr")) {
            switch (ExecutarMacro(arquivo)) {
            case ResultadoMacro::Executada:
                break;
            case ResultadoMacro::NaoAberta:
                plat::Ui().MostrarMensagem("Não foi possível abrir o arquivo");
                falhou = true;
                break;
            case ResultadoMacro::Recusada:
            case ResultadoMacro::Interrompida:
                falhou = true;
                break;
            }
        } else if (formato == FormatoImportacao::S2k) {
            CS2KImport importador;
            falhou = !importar(importador);
            importado = true;
        } else {
            falhou = !LerNativo(arquivo, substituir != 0);
            LimparDesfazer();
        }
    }

    // A file that was not read names no model: a later save must write neither over it nor over
    // the project its name would give ("planta.dxf" would be saved as "planta.bw3").
    if (substituir && Modelo) {
        Modelo->NomeArquivo = falhou ? plat::TrocarExtensao(arquivo, "_novo.bw3") : arquivo;
        if ((lidoPorPlugin || importado) && !falhou) NomeProvisorio = 1;
    }
    if (falhou) ++AberturasFalhas;

    EnviarMensagemGfx("UPDATE_IHM", nullptr);
    ExecutarComando("ZEN", plat::OrigemTeclado);
    if (Modelo) VerificarVigasMistas(Modelo->Travamentos);
    AtualizarBotoesDesfazer();
    if (Modelo) AtualizarTitulo(Modelo->NomeArquivo);
    if (Modelo) Modelo->Atualizar(true);
    return falhou ? 2 : 0;
}

std::string CGfx3D::RecusaDoMacro(const std::vector<plat::LinhaTexto>& linhas, std::size_t maximoLinha) {
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const std::string numero = std::to_string(i + 1);
        if (linhas[i].Recusada)
            return "A linha " + numero +
                   " do macro contém caracteres que o programa não pode usar: nenhuma linha do macro foi "
                   "executada.";
        if (linhas[i].Texto.size() > maximoLinha)
            return "A linha " + numero + " do macro tem mais de " + std::to_string(maximoLinha) +
                   " caracteres: nenhuma linha do macro foi executada.";
    }
    return {};
}

std::string CGfx3D::MacroInterrompido(int linha, bool gravacao) {
    return (gravacao ? "O arquivo da linha " + std::to_string(linha) + " do macro não foi gravado"
                     : "O arquivo aberto na linha " + std::to_string(linha) + " do macro não foi lido") +
           ": as linhas seguintes do macro não foram executadas.";
}

CGfx3D::ResultadoMacro CGfx3D::ExecutarMacro(const std::string& arquivo) {
    std::string conteudo;
    if (!plat::LerArquivoInteiro(arquivo, conteudo)) return ResultadoMacro::NaoAberta;
    // A macro written in UTF-8 is read as such. A line the code page cannot hold would run
    // another text (a file name with '?' names another file), and a command is at most 255
    // characters (run in pieces, a longer line would run texts nobody wrote). Such a line
    // runs no line of the macro: the others were written to run with it, and without it they
    // would act out of their context (a Save As cancelled, then an erase saved over the project).
    const std::vector<plat::LinhaTexto> linhas = plat::LinhasDeTexto(conteudo);
    if (const std::string recusa = RecusaDoMacro(linhas, MaximoLinhaMacro); !recusa.empty()) {
        plat::Ui().MostrarMensagem(recusa);
        return ResultadoMacro::Recusada;
    }
    // Nor do the lines after a file that could not be opened (they were meant for its model)
    // or written (they were meant to follow a model kept safe in it).
    const std::uint32_t aberturas = AberturasFalhas, falhas = FalhasDeArquivo();
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        ExecutarComando(linhas[i].Texto, plat::OrigemTeclado);
        if (FalhasDeArquivo() != falhas) {
            if (i + 1 < linhas.size())
                plat::Ui().MostrarMensagem(MacroInterrompido(static_cast<int>(i + 1), AberturasFalhas == aberturas));
            return ResultadoMacro::Interrompida;
        }
    }
    return ResultadoMacro::Executada;
}

// ---- Saving ----------------------------------------------------------------------------------

int CGfx3D::SalvarComo(const std::string& arquivo, bool* gravado) {
    if (gravado) *gravado = false;
    if (!Modelo) return 0;
    CGeometria& g = Modelo->Geometria;
    g.Barras.Renumerar();
    g.Nos.Renumerar();
    g.Layers.Renumerar();
    Modelo->Carregamentos.Concentradas.Renumerar();
    Modelo->Carregamentos.Distribuidas.Renumerar();

    if (!plat::IguaisSemCaixa(plat::ExtrairExtensao(arquivo), ".dxf")) {
        // The writer names the model after the file, and clears its modified flag, only once
        // the file was written.
        if (SalvarNativo(plat::TrocarExtensao(arquivo, ".bw3"))) {
            NomeProvisorio = 0;
            if (gravado) *gravado = true;
        }
        return 0;
    }
    // A drawing is no save of the project: the model keeps its name and its modified flag.
    CDxfExport exportador;
    exportador.EnumerarNos = {&CListaPontos::EnumeradorNos, &g.Nos};
    exportador.EnumerarBarras = {&CListaLinhas::EnumeradorBarras, &g.Barras};
    S_PlugInModule servicos{};
    PreencherServicos(&servicos);
    exportador.HostOperacao = servicos.HostOperacao;
    // A cancelled dialog writes nothing and says nothing.
    S_OpcoesDxf opcoes;
    if (!PedirOpcoesDxf(opcoes, [this](const std::string& aviso) { EscreverMensagem(aviso); })) return 0;
    if (exportador.Exportar(arquivo, opcoes) == 0) {
        if (gravado) *gravado = true;
        return 0;
    }
    ++GravacoesFalhas;
    if (!exportador.Erro().empty()) plat::Ui().MostrarMensagem(exportador.Erro());
    return 0;
}
