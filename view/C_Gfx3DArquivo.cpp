// Project file (".bw3"): the model written as one native stream in the text form, in named
// top-level blocks, and read back block by block. The reader looks every block up by name,
// so it reads in its own order and simply misses the blocks that an older file lacks.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <vector>

#include "Arquivos.h"
#include "C_Gfx3D.h"
#include "C_NativeIO.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

// The format version written; also the newest one read.
constexpr std::int32_t VersaoProjeto = VersaoFormatoNativo;
static_assert(VersaoProjeto == 44);
// Newest major program version whose files this program opens. The writer never stores a
// higher one, so our own files always reopen.
constexpr std::int32_t MaiorVersaoAceita = 4;

// Block versions written.
constexpr std::int32_t VersaoArquivos = 10;
constexpr std::int32_t VersaoTemperatura = 13;
constexpr std::int32_t VersaoPavimento = 1;
constexpr std::int32_t VersaoPDin = 1;
constexpr std::int32_t VersaoVigaMista = 2;
constexpr std::int32_t VersaoDadosGeracao = 1;
constexpr std::int32_t VersaoPesoProprio = 1;
constexpr std::int32_t VersaoAnguloFolga = 1;
constexpr std::int32_t VersaoCabRel = 1;
constexpr std::int32_t VersaoOpcoesModelo1 = 1;

// Most work files "anale.al<n>" embedded in a project.
constexpr int MaximoArquivosAnalise = 100;

constexpr const char* NomePesoProprioPadrao = "Peso-Próprio";

constexpr const char* MensagemVersaoNova =
    "Este arquivo foi gerado em uma versão mais atual então não pode ser aberto em versões antigas. \n"
    "Antes de tentar abrir o arquivo novamente atualize este programa.";
constexpr const char* MensagemErroLeitura =
    "Durante a leitura do arquivo foi encontrado um erro. Por favor entre em contato com o suporte "
    "enviando uma copia desde arquivo.";
constexpr const char* PerguntaPavimento =
    "Deseja importar os dados do QuelmarPrédios? Caso sim todos os dados antigos serão apagados.";

// Room of the composite-beam texts in their record (terminator included).
constexpr std::size_t EspacoPerfilVigaMista = 50;
constexpr std::size_t EspacoConectorVigaMista = 50;
constexpr std::size_t EspacoAcoVigaMista = 52;
// Room of the report heading texts of the model.
constexpr std::size_t EspacoCabecalho = sizeof(CModelo::Cliente);

// Sends the save button's state to the main window with the modified flag.
void DefinirModificado(CGfx3D& vista, bool modificado) {
    vista.Modificado = modificado ? 1 : 0;
    if (vista.OnMensagemGfx) {
        const std::uint8_t valor = vista.Modificado;
        vista.OnMensagemGfx("BOTAO_SALVAR", &valor);
    }
}

std::string Decimal(long long n) {
    return std::to_string(n);
}

// ---- writing ----------------------------------------------------------------------------------

// The program's file version, from the version file beside the program; -1 four times when it
// has none.
plat::VersaoArquivo VersaoPrograma() {
    const std::string programa = plat::PastaPrograma() + "quelmar3d";
    if (!plat::ArquivoExiste(programa + ".versao")) return {-1, -1, -1, -1};
    plat::VersaoArquivo v = plat::LerVersaoArquivo(programa);
    v.Maior = std::min(v.Maior, MaiorVersaoAceita);
    return v;
}

void EscreverVersao(CNativeOut& s) {
    const plat::VersaoArquivo v = VersaoPrograma();
    s.IniciarBloco("VERSAO");
    s.EscreverInt(v.Maior);
    s.EscreverInt(v.Menor);
    s.EscreverInt(v.Revisao);
    s.EscreverInt(v.Compilacao);
    s.FinalizarBloco();
}

void EscreverDados(CNativeOut& s, const CModelo& m) {
    const CCarregamentos& c = m.Carregamentos;
    const int n = c.NumeroEstados();
    s.IniciarBloco("Dados");
    s.EscreverInt(VersaoProjeto);
    s.EscreverInt(m.Geometria.Nos.Count());
    s.EscreverInt(m.Geometria.Barras.Count());
    s.EscreverInt(m.Geometria.Nos.ContarApoios());
    s.EscreverInt(n);
    for (int i = 0; i < n; ++i)
        s.EscreverInt(c.Concentradas.ContarNoEstado(i));
    for (int i = 0; i < n; ++i)
        s.EscreverInt(c.Distribuidas.ContarNoEstado(i));
    s.EscreverInt(UnidadeComprimentoAtual);
    s.EscreverInt(UnidadeForcaAtual);
    s.EscreverTexto("");
    s.EscreverTexto("");
    s.EscreverDouble(0.0);
    s.EscreverInt(m.Analisado ? 1 : 0);
    s.FinalizarBloco();
}

struct ArquivoTrabalho {
    std::string Caminho;
    std::string Conteudo;
};

// The analysis work files that travel with the project, in their order.
std::vector<ArquivoTrabalho> ArquivosTrabalho() {
    std::vector<ArquivoTrabalho> arquivos;
    const std::string pasta = CGfx3D::PastaWorkSpace();
    if (pasta.empty()) return arquivos;
    auto acrescentar = [&](const std::string& caminho) {
        ArquivoTrabalho a{caminho, {}};
        // A file that cannot be read, or too big for the block's size item, stays out.
        if (plat::LerArquivoInteiro(caminho, a.Conteudo) && a.Conteudo.size() <= INT32_MAX)
            arquivos.push_back(std::move(a));
    };
    for (int i = 1; i <= MaximoArquivosAnalise; ++i) {
        const std::string caminho = pasta + "anale.al" + Decimal(i);
        if (!plat::ArquivoExiste(caminho)) break;
        acrescentar(caminho);
    }
    for (const char* nome : {"anale.dim", "anale.res"}) {
        const std::string caminho = pasta + nome;
        if (plat::ArquivoExiste(caminho)) acrescentar(caminho);
    }
    return arquivos;
}

void EscreverArquivos(CNativeOut& s, bool incluirArquivos) {
    const std::vector<ArquivoTrabalho> arquivos =
        incluirArquivos ? ArquivosTrabalho() : std::vector<ArquivoTrabalho>{};
    s.IniciarBloco("Arquivos");
    s.EscreverInt(VersaoArquivos);
    s.EscreverInt(static_cast<std::int32_t>(arquivos.size()));
    for (const ArquivoTrabalho& a : arquivos) {
        s.EscreverTexto(a.Caminho);
        s.EscreverInt(static_cast<std::int32_t>(a.Conteudo.size()));
        if (!a.Conteudo.empty()) s.EscreverDados(a.Conteudo.data(), a.Conteudo.size());
    }
    s.FinalizarBloco();
}

void EscreverTemperatura(CNativeOut& s, const S_OpcoesModelo& o) {
    s.IniciarBloco("TemperaturaModelo");
    s.EscreverInt(VersaoTemperatura);
    s.EscreverInt(o.EfeitoTemperatura ? 1 : 0);
    s.EscreverDouble(o.DeltaTTemperatura);
    s.EscreverDouble(o.BetaTemperatura);
    s.EscreverInt(o.Reservado1);
    s.EscreverInt(o.Reservado2);
    s.EscreverInt(o.MaxCiclos);
    s.EscreverDouble(o.ToleranciaConvergencia);
    s.FinalizarBloco();
}

void EscreverPavimento(CNativeOut& s, const std::vector<std::uint8_t>& dados) {
    // A stream past the size item's range is not written rather than written wrong.
    const bool cabe = dados.size() <= INT32_MAX;
    s.IniciarBloco("Pavimento3D");
    s.EscreverInt(VersaoPavimento);
    s.EscreverInt(cabe ? static_cast<std::int32_t>(dados.size()) : 0);
    if (cabe && !dados.empty()) s.EscreverDados(dados.data(), dados.size());
    s.FinalizarBloco();
}

void EscreverPDin(CNativeOut& s, double pressao) {
    s.IniciarBloco("PDin");
    s.EscreverInt(VersaoPDin);
    s.EscreverDouble(pressao);
    s.FinalizarBloco();
}

// The floats of a composite beam in the order of the file.
std::array<float*, 15> ValoresVigaMista(S_DadosVigaMista& d) {
    return {&d.MySd, &d.VzSd, &d.Vao, &d.mrd, &d.vrd, &d.itra, &d.itrd, &d.pesoT,
            &d.pesoC, &d.iconec, &d.nconec, &d.Ix, &d.Iy, &d.ValorEdit18, &d.ValorEdit22};
}

// Only the composite beams that some bar still belongs to are written: a beam whose bars
// are all gone (deleted bars) has nothing left to design.
void EscreverVigasMistas(CNativeOut& s, const CListaLinhas& barras) {
    std::vector<std::int32_t> emUso;
    for (int i = 0; i < barras.Count(); ++i)
        if (barras.Barra(i)->IdVigaMista > 0) emUso.push_back(barras.Barra(i)->IdVigaMista);
    std::sort(emUso.begin(), emUso.end());
    std::vector<const CVM*> gravadas;
    for (const auto& vm : barras.VigasMistas)
        if (std::binary_search(emUso.begin(), emUso.end(), vm->Dados->Id)) gravadas.push_back(vm.get());

    s.IniciarBloco("VigaMista");
    s.EscreverInt(VersaoVigaMista);
    s.EscreverInt(static_cast<std::int32_t>(gravadas.size()));
    for (const CVM* vm : gravadas) {
        S_DadosVigaMista& d = *vm->Dados;
        s.EscreverInt(vm->Bloqueada);
        s.EscreverInt(d.Id);
        for (float* valor : ValoresVigaMista(d))
            s.EscreverDouble(*valor);
        // A plug-in may have filled a field to its last byte.
        s.EscreverTexto(std::string_view(d.perfil, strnlen(d.perfil, sizeof d.perfil)));
        s.EscreverTexto(std::string_view(d.conector, strnlen(d.conector, sizeof d.conector)));
        s.EscreverTexto(std::string_view(d.Aco, strnlen(d.Aco, sizeof d.Aco)));
        s.EscreverInt(d.Analisado);
        const bool cabe = vm->Arquivo.size() <= INT32_MAX;
        s.EscreverInt(cabe ? static_cast<std::int32_t>(vm->Arquivo.size()) : 0);
        if (cabe && !vm->Arquivo.empty()) s.EscreverDados(vm->Arquivo.data(), vm->Arquivo.size());
    }
    s.FinalizarBloco();
}

// A list of the generation record as its count and its little-endian bytes.
void EscreverListaGeracao(CNativeOut& s, const std::vector<std::int32_t>& lista) {
    s.EscreverInt(static_cast<std::int32_t>(lista.size()));
    if (lista.empty()) return;
    std::vector<std::uint8_t> bytes(lista.size() * 4);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(lista[i]);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    s.EscreverDados(bytes.data(), bytes.size());
}

void EscreverDadosGeracao(CNativeOut& s, CGeometria& g) {
    S_DadosGeracao& d = g.DadosGeracao;
    // The record's counts follow the lists it names.
    d.NumeroLista1 = static_cast<std::int32_t>(g.ListaGeracao1.size());
    d.NumeroLista2 = static_cast<std::int32_t>(g.ListaGeracao2.size());
    s.IniciarBloco("DadosGeracao");
    s.EscreverInt(VersaoDadosGeracao);
    for (double v : d.Valores)
        s.EscreverDouble(v);
    s.EscreverInt(d.Inteiro1);
    s.EscreverDouble(d.Valor10);
    s.EscreverInt(d.Marca1 ? 1 : 0);
    s.EscreverInt(d.Inteiro2);
    EscreverListaGeracao(s, g.ListaGeracao1);
    EscreverListaGeracao(s, g.ListaGeracao2);
    s.EscreverInt(d.Marca2 ? 1 : 0);
    s.EscreverInt(d.Inteiro3);
    s.EscreverInt(d.Inteiro4);
    s.FinalizarBloco();
}

void EscreverPesoProprio(CNativeOut& s, CModelo& m) {
    // A self-weight state without a usable name gets the standard one, and the switch goes
    // off: the model itself is changed so.
    if (m.NomeEstadoPesoProprio.size() < 2) {
        m.NomeEstadoPesoProprio = NomePesoProprioPadrao;
        m.Opcoes.AtualizarPesoProprio = false;
    }
    s.IniciarBloco("PesoProprio");
    s.EscreverInt(VersaoPesoProprio);
    s.EscreverInt(m.Opcoes.AtualizarPesoProprio ? 1 : 0);
    s.EscreverTexto(m.NomeEstadoPesoProprio);
    s.FinalizarBloco();
}

void EscreverAnguloFolga(CNativeOut& s, const S_OpcoesModelo& o) {
    s.IniciarBloco("AnguloFolgaCombinadas");
    s.EscreverInt(VersaoAnguloFolga);
    s.EscreverDouble(o.AnguloFolgaCombinadas);
    s.FinalizarBloco();
}

std::string TextoCampo(const char* campo, std::size_t espaco) {
    return {campo, strnlen(campo, espaco)};
}

void EscreverCabRel(CNativeOut& s, const CModelo& m) {
    s.IniciarBloco("CabRel");
    s.EscreverInt(VersaoCabRel);
    for (const char* campo : {m.Cliente, m.Obra, m.Trabalho, m.Responsavel})
        s.EscreverTexto(TextoCampo(campo, EspacoCabecalho));
    s.FinalizarBloco();
}

void EscreverOpcoesFinais(CNativeOut& s, const CModelo& m) {
    const S_OpcoesModelo& o = m.Opcoes;
    s.IniciarBloco("Anal2Ord_2");
    s.EscreverDouble(o.FatorRigidez);
    s.EscreverInt(o.AplicarFatorRigidez);
    s.FinalizarBloco();

    s.IniciarBloco("B1B2MinDesl");
    s.EscreverDouble(o.B1B2MinDesl);
    s.FinalizarBloco();

    s.IniciarBloco("B1B2Direcao");
    s.EscreverInt(m.Pilares.Count());
    for (int i = 0; i < m.Pilares.Count(); ++i)
        s.EscreverInt(m.Pilares.Pilar(i)->DirecaoB1B2);
    s.FinalizarBloco();

    s.IniciarBloco("OpcoesModelo1");
    s.EscreverInt(VersaoOpcoesModelo1);
    s.EscreverInt(1);
    s.EscreverInt(o.AnaliseSegundaOrdem);
    s.FinalizarBloco();

    s.IniciarBloco("OpcoesModelo2");
    s.EscreverInt(o.ApenasCabos);
    for (int i = 0; i < 5; ++i)
        s.EscreverInt(0);
    for (int i = 0; i < 6; ++i)
        s.EscreverDouble(0.0);
    s.FinalizarBloco();
}

// Every block of the project in its order, then the end of the stream.
void GravarProjeto(CGfx3D& vista, CNativeOut& s, bool incluirArquivos) {
    CModelo& m = *vista.Modelo;
    CGeometria& g = m.Geometria;
    CCarregamentos& c = m.Carregamentos;

    EscreverDados(s, m);
    g.Layers.Salvar(s);
    {
        // A node's Visivel and Aux are marks of the last draw, which depend on the page (a
        // rigid diaphragm's centre shows only where diaphragms do); the file holds those of
        // the page a project opens on, so saving, reopening and saving again gives the same file.
        struct Marca {
            CEntidade* No;
            decltype(CEntidade::Visivel) Visivel;
            decltype(CEntidade::Aux) Aux;
        };
        std::vector<Marca> marcas;
        for (CEntidade* e : g.Nos)
            marcas.push_back({e, e->Visivel, e->Aux});
        vista.MarcarNosComoNoInicio();
        g.Nos.Salvar(s);
        for (const Marca& m : marcas) {
            m.No->Visivel = m.Visivel;
            m.No->Aux = m.Aux;
        }
    }
    g.Barras.Salvar(s);
    g.Vistas.SalvarVistas2off(s);
    c.Concentradas.Salvar(s);
    c.Distribuidas.Salvar(s);
    m.Combinacoes.Salvar(s, m.Opcoes.EstadoTemperatura, c.NumeroEstados());
    c.SalvarEstados(s);
    EscreverArquivos(s, incluirArquivos);
    EscreverTemperatura(s, m.Opcoes);
    EscreverPavimento(s, m.DadosPavimento);
    EscreverPDin(s, m.PressaoDinamica);
    EscreverVersao(s);
    EscreverVigasMistas(s, g.Barras);
    EscreverDadosGeracao(s, g);
    EscreverPesoProprio(s, m);
    c.SalvarEstadosTravados(s);
    EscreverAnguloFolga(s, m.Opcoes);
    g.Eixos.Salvar(s);
    g.Ligacoes.Salvar(s);
    EscreverCabRel(s, m);
    m.Grupos.Salvar(s);
    m.Pilares.Salvar(s);
    EscreverOpcoesFinais(s, m);
    s.FinalizarArquivo();
}

// Renumbers what the blocks refer to by Numero and writes the whole project to `caminho`.
// `antesDeSubstituir` runs once the complete new file waits beside the target, before it
// takes the target's place. True when the file was written whole and is in place.
bool GravarArquivoProjeto(CGfx3D& vista, const std::string& caminho, bool incluirArquivos, bool progresso,
                          const std::function<void()>& antesDeSubstituir = {}) {
    CModelo& m = *vista.Modelo;
    CGeometria& g = m.Geometria;
    CCarregamentos& c = m.Carregamentos;
    g.Barras.Renumerar();
    g.Nos.Renumerar();

    CNativeOut saida(caminho, true, progresso);
    saida.VersaoArquivo = VersaoProjeto;
    saida.BlocosPrevistos = g.Nos.Count() * 2 + g.Barras.Count() * 3 + g.Layers.Count() * 2 +
                            c.Concentradas.Count() * 2 + c.Distribuidas.Count() * 2 + g.Vistas.Count() + 10;
    g.Nos.Renumerar();
    g.Barras.Renumerar();
    g.Layers.Renumerar();
    c.Concentradas.Renumerar();
    c.Distribuidas.Renumerar();
    GravarProjeto(vista, saida, incluirArquivos);
    if (antesDeSubstituir && saida.Concluir()) antesDeSubstituir();
    return saida.Fechar();
}

// ---- reading ----------------------------------------------------------------------------------

// Only the file-name part of a stored path is ever written, in the work folder.
std::string NomeArquivoSeguro(std::string_view caminho) {
    std::string nome = plat::ExtrairNomeArquivo(caminho);
    if (nome.empty() || nome == "." || nome == "..") return {};
    return nome;
}

std::vector<std::int32_t> BytesParaInteiros(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int32_t> lista(bytes.size() / 4);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<std::uint32_t>(bytes[i * 4 + b]) << (8 * b);
        lista[i] = static_cast<std::int32_t>(v);
    }
    return lista;
}

class LeitorProjeto {
public:
    LeitorProjeto(CGfx3D& vista, CNativeIn& entrada, bool substituir, bool interativo)
        : vista_(vista), m_(*vista.Modelo), e_(entrada), substituir_(substituir), interativo_(interativo) {}

    bool Ler();
    // The file comes from a newer program version.
    bool VersaoNova() const { return versaoNova_; }
    // Connections in the file that were passed over.
    // Writes the embedded work files into the work folder; called once the whole file was
    // read, so that a file that fails leaves the folder as it was.
    void GravarArquivosTrabalho() const;

private:
    bool LerVersao();
    bool LerDados();
    bool LerLayers();
    bool LerArquivos();
    bool LerTemperatura();
    bool LerPavimento();
    bool LerPDin();
    bool LerVigasMistas();
    bool LerDadosGeracao();
    bool LerPesoProprio();
    bool LerAnguloFolga();
    bool LerLigacoes();
    bool LerCabRel();
    bool LerAnal2Ord();
    bool LerDiafragmaRigido();
    void LerB1B2MinDesl();
    bool LerB1B2Direcao();
    bool LerVistas();
    bool LerOpcoesModelo();
    // A blob of exactly `tamanho` bytes (tamanho > 0).
    bool LerBlob(std::int32_t tamanho, std::vector<std::uint8_t>& dados);
    bool LerFloat(float& valor) {
        double d = 0;
        if (!e_.LerDouble(d)) return false;
        valor = static_cast<float>(d);
        return true;
    }

    CGfx3D& vista_;
    CModelo& m_;
    CNativeIn& e_;
    bool substituir_;
    bool interativo_;
    std::int32_t v_ = 0;
    bool versaoNova_ = false;
    std::vector<ArquivoTrabalho> arquivosTrabalho_; // file names and bytes, not yet written
};

bool LeitorProjeto::Ler() {
    // Blocks are looked up by name, which only the text form allows.
    if (!e_.Aberto() || !e_.ModoTexto()) return false;
    if (!LerVersao() || !LerDados()) return false;
    CGeometria& g = m_.Geometria;
    CCarregamentos& c = m_.Carregamentos;

    if (v_ > 1 && !LerLayers()) return false;
    if (!g.Nos.Carregar(e_) || !g.Barras.Carregar(e_)) return false;
    if (v_ >= 4 && !c.Concentradas.Carregar(e_)) return false;
    if (v_ > 4) {
        if (!c.Distribuidas.Carregar(e_)) return false;
        if (!m_.Combinacoes.Carregar(e_, m_.Opcoes.EstadoTemperatura)) return false;
    }
    if (v_ > 8 && !c.CarregarEstados(e_)) return false;
    if (v_ > 9 && !LerArquivos()) return false;
    if (v_ > 11 && !LerTemperatura()) return false;
    if (v_ > 17 && !LerPavimento()) return false;
    if (v_ >= 19 && !LerPDin()) return false;
    if (v_ >= 20 && !LerVersao()) return false;
    if (v_ > 22 && !LerVigasMistas()) return false;
    if (v_ > 23 && !LerDadosGeracao()) return false;
    if (!LerPesoProprio() || !LerAnguloFolga()) return false;
    if (v_ >= 30 && !g.Eixos.Carregar(e_)) return false;
    if (v_ >= 31 && !LerLigacoes()) return false;
    if (v_ > 31 && !LerCabRel()) return false;
    if (v_ >= 34 && !m_.Grupos.Carregar(e_)) return false;
    if (v_ >= 35 && (!m_.Pilares.Carregar(e_) || !LerAnal2Ord())) return false;
    if (v_ >= 37 && v_ <= 39 && !LerDiafragmaRigido()) return false;
    if (v_ >= 42) LerB1B2MinDesl();
    if (!LerB1B2Direcao()) return false;
    if (v_ >= 44 && !LerVistas()) return false;
    if (!LerOpcoesModelo()) return false;
    // The optional blocks do not stop the read when missing, but an item that could not be
    // read closes the stream: the file is damaged then.
    if (!e_.Aberto()) return false;
    // Their absence alone cannot tell a file cut short from an older one: a file of the
    // current format that lacks its end item is damaged.
    if (v_ >= VersaoProjeto && !e_.LerFimArquivo()) return false;

    // Combined members: the identities the bars carry, ascending.
    m_.Travamentos.ReconstruirListaCombinadas();

    c.Concentradas.Consolidar();
    if (v_ < 27) g.Barras.DefinirVisibilidade(true);
    return true;
}

bool LeitorProjeto::LerVersao() {
    std::int32_t v[4] = {};
    if (!e_.LerInicioBloco("VERSAO")) return false;
    for (auto& x : v)
        if (!e_.LerInt(x)) return false;
    if (!e_.LerFimBloco()) return false;
    if (v[0] > MaiorVersaoAceita) {
        versaoNova_ = true;
        return false;
    }
    return true;
}

bool LeitorProjeto::LerDados() {
    if (!e_.LerInicioBloco("Dados") || !e_.LerInt(v_)) return false;
    // Entities of a newer format would only be refused one by one further on.
    if (v_ > VersaoProjeto) {
        versaoNova_ = true;
        return false;
    }
    e_.VersaoArquivo = v_;
    std::int32_t x = 0, estados = 0;
    for (int i = 0; i < 3; ++i)
        if (!e_.LerInt(x)) return false;
    if (!e_.LerInt(estados) || estados < 0) return false;
    for (std::int64_t i = 0; i < 2 * static_cast<std::int64_t>(estados); ++i)
        if (!e_.LerInt(x)) return false;
    if (v_ > 5) {
        std::int32_t comprimento = 0, forca = 0;
        std::string texto;
        double d = 0;
        if (!e_.LerInt(comprimento) || !e_.LerInt(forca)) return false;
        if (comprimento == UNID_MM) comprimento = UNID_CM;
        if (forca > 999) forca -= 744;
        // A code that names no unit would leave every conversion of the model without units.
        if (comprimento < 0 || comprimento >= UNID_KGF || forca < UNID_KGF || forca > UNID_SEM_FORCA ||
            UnidadeParaTexto(static_cast<std::int16_t>(comprimento)).empty() ||
            UnidadeParaTexto(static_cast<std::int16_t>(forca)).empty())
            return false;
        UnidadeComprimentoAtual = static_cast<std::int16_t>(comprimento);
        UnidadeForcaAtual = static_cast<std::int16_t>(forca);
        if (!e_.LerTexto(texto) || !e_.LerTexto(texto) || !e_.LerDouble(d)) return false;
    }
    if (v_ > 9 && !e_.LerInt(x)) return false;
    // An opened model always counts as not analysed.
    m_.Analisado = false;
    m_.Analisado2Ordem = false;
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerLayers() {
    CListaLayer& layers = m_.Geometria.Layers;
    if (substituir_) {
        // The file's layers take the place of every layer, layer "0" among them.
        layers.Limpar();
        layers.LiberarTodas();
    }
    const bool lidos = layers.Carregar(e_);
    layers.GarantirLayerZero();
    return lidos;
}

bool LeitorProjeto::LerBlob(std::int32_t tamanho, std::vector<std::uint8_t>& dados) {
    std::int32_t lido = tamanho;
    dados = e_.LerDados(lido);
    return e_.Aberto() && lido == tamanho && dados.size() == static_cast<std::size_t>(tamanho);
}

bool LeitorProjeto::LerArquivos() {
    if (!e_.LerInicioBloco("Arquivos")) return true;
    std::int32_t versao = 0, n = 0;
    if (!e_.LerInt(versao) || !e_.LerInt(n) || n < 0) return false;
    arquivosTrabalho_.clear();
    for (std::int32_t i = 0; i < n; ++i) {
        std::string caminho;
        std::int32_t tamanho = 0;
        if (!e_.LerTexto(caminho) || !e_.LerInt(tamanho)) return false;
        if (tamanho <= 0) continue;
        std::int32_t lido = tamanho;
        const std::vector<std::uint8_t> dados = e_.LerDados(lido);
        if (!e_.Aberto()) return false;
        // A file whose bytes do not match its stored size, or whose name is not a plain
        // file name, is not written; the others still are.
        std::string nome = NomeArquivoSeguro(caminho);
        if (lido != tamanho || dados.size() != static_cast<std::size_t>(tamanho) || nome.empty()) continue;
        arquivosTrabalho_.push_back({std::move(nome), std::string(dados.begin(), dados.end())});
    }
    return e_.LerFimBloco();
}

void LeitorProjeto::GravarArquivosTrabalho() const {
    if (arquivosTrabalho_.empty()) return;
    // A second view (merge) reads into its own folder, never the shared one.
    const std::string pasta = vista_.PastaWorkSpaceVista();
    if (pasta.empty()) return;
    if (!plat::PastaExiste(pasta)) plat::CriarPastas(pasta);
    for (const ArquivoTrabalho& a : arquivosTrabalho_)
        plat::GravarArquivoInteiro(pasta + a.Caminho, a.Conteudo);
}

bool LeitorProjeto::LerTemperatura() {
    if (!e_.LerInicioBloco("TemperaturaModelo")) return true;
    S_OpcoesModelo& o = m_.Opcoes;
    std::int32_t versao = 0, efeito = 0;
    float deltaT = 0, beta = 0;
    // The project's own switch decides: the settings file only gives a new project its default.
    if (!e_.LerInt(versao) || !e_.LerInt(efeito) || !LerFloat(deltaT) || !LerFloat(beta)) return false;
    std::int32_t reservado1 = 10, reservado2 = 0, ciclos = 10;
    float tolerancia = 0.001f;
    if (versao >= 12 && !e_.LerInt(reservado1)) return false;
    if (versao >= 13 && !e_.LerInt(reservado2)) return false;
    if (v_ >= 41 && (!e_.LerInt(ciclos) || !LerFloat(tolerancia))) return false;
    o.EfeitoTemperatura = efeito != 0;
    o.DeltaTTemperatura = deltaT;
    o.BetaTemperatura = beta;
    o.Reservado1 = reservado1;
    o.Reservado2 = reservado2;
    o.MaxCiclos = ciclos;
    o.ToleranciaConvergencia = tolerancia;
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerPavimento() {
    std::int32_t versao = 0, tamanho = 0;
    if (!e_.LerInicioBloco("Pavimento3D") || !e_.LerInt(versao) || !e_.LerInt(tamanho)) return false;
    std::vector<std::uint8_t> dados;
    if (tamanho > 0 && !LerBlob(tamanho, dados)) return false;
    if (substituir_) {
        m_.DadosPavimento = std::move(dados);
    } else if (tamanho > 1 && !m_.DadosPavimento.empty() && interativo_) {
        if (plat::Ui().CaixaMensagem(PerguntaPavimento, "Atenção", plat::BotoesMsg::YesNo,
                                     plat::IconeMsg::Pergunta) == plat::IDYES)
            m_.DadosPavimento = std::move(dados);
    }
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerPDin() {
    std::int32_t versao = 0;
    double pressao = 0;
    if (!e_.LerInicioBloco("PDin") || !e_.LerInt(versao) || !e_.LerDouble(pressao)) return false;
    m_.PressaoDinamica = pressao;
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerVigasMistas() {
    std::int32_t versao = 0, n = 0;
    if (!e_.LerInicioBloco("VigaMista") || !e_.LerInt(versao) || !e_.LerInt(n) || n < 0) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        auto vm = std::make_unique<CVM>(0);
        S_DadosVigaMista& d = *vm->Dados;
        vm->Bloqueada = 1; // files that do not store the flag
        if (v_ > 29 && !e_.LerInt(vm->Bloqueada)) return false;
        if (!e_.LerInt(d.Id)) return false;
        for (float* valor : ValoresVigaMista(d))
            if (!LerFloat(*valor)) return false;
        std::string perfil, conector, aco;
        if (!e_.LerTextoTam(perfil, EspacoPerfilVigaMista) || !e_.LerTextoTam(conector, EspacoConectorVigaMista) ||
            !e_.LerTextoTam(aco, EspacoAcoVigaMista))
            return false;
        CopiarCampoTexto(d.perfil, perfil.c_str());
        CopiarCampoTexto(d.conector, conector.c_str());
        CopiarCampoTexto(d.Aco, aco.c_str());
        std::int32_t tamanho = 0;
        if (!e_.LerInt(d.Analisado) || !e_.LerInt(tamanho)) return false;
        if (tamanho > 0 && !LerBlob(tamanho, vm->Arquivo)) return false;
        m_.Geometria.Barras.VigasMistas.push_back(std::move(vm));
    }
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerDadosGeracao() {
    CGeometria& g = m_.Geometria;
    S_DadosGeracao d = g.DadosGeracao;
    std::int32_t versao = 0, marca1 = 0, marca2 = 0;
    if (!e_.LerInicioBloco("DadosGeracao") || !e_.LerInt(versao)) return false;
    for (double& v : d.Valores)
        if (!e_.LerDouble(v)) return false;
    if (!e_.LerInt(d.Inteiro1) || !e_.LerDouble(d.Valor10) || !e_.LerInt(marca1) || !e_.LerInt(d.Inteiro2))
        return false;
    std::vector<std::int32_t> listas[2];
    std::int32_t* contagens[2] = {&d.NumeroLista1, &d.NumeroLista2};
    for (int k = 0; k < 2; ++k) {
        std::int32_t n = 0;
        if (!e_.LerInt(n)) return false;
        if (n > 0) {
            if (n > INT32_MAX / 4) return false;
            std::vector<std::uint8_t> bytes;
            if (!LerBlob(n * 4, bytes)) return false;
            listas[k] = BytesParaInteiros(bytes);
        }
        *contagens[k] = std::max(n, 0);
    }
    if (!e_.LerInt(marca2) || !e_.LerInt(d.Inteiro3) || !e_.LerInt(d.Inteiro4)) return false;
    d.Marca1 = marca1 != 0;
    d.Marca2 = marca2 != 0;
    d.Lista1Slot = d.Lista2Slot = 0;
    g.DadosGeracao = d;
    g.ListaGeracao1 = std::move(listas[0]);
    g.ListaGeracao2 = std::move(listas[1]);
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerPesoProprio() {
    CCarregamentos& c = m_.Carregamentos;
    if (v_ < 28) {
        c.EstadosTravados.Clear();
        m_.Opcoes.AtualizarPesoProprio = false;
        m_.NomeEstadoPesoProprio = NomePesoProprioPadrao;
        return true;
    }
    std::int32_t versao = 0, atualizar = 0;
    std::string nome;
    if (!e_.LerInicioBloco("PesoProprio") || !e_.LerInt(versao) || !e_.LerInt(atualizar) ||
        !e_.LerTexto(nome) || !e_.LerFimBloco())
        return false;
    m_.Opcoes.AtualizarPesoProprio = atualizar != 0;
    m_.NomeEstadoPesoProprio = nome;
    return c.CarregarEstadosTravados(e_);
}

bool LeitorProjeto::LerAnguloFolga() {
    if (v_ < 29) {
        m_.Opcoes.AnguloFolgaCombinadas = 10.0f;
        return true;
    }
    std::int32_t versao = 0;
    float angulo = 0;
    if (!e_.LerInicioBloco("AnguloFolgaCombinadas") || !e_.LerInt(versao) || !LerFloat(angulo)) return false;
    m_.Opcoes.AnguloFolgaCombinadas = angulo;
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerLigacoes() {
    return m_.Geometria.Ligacoes.Carregar(e_);
}

bool LeitorProjeto::LerCabRel() {
    std::int32_t versao = 0;
    if (!e_.LerInicioBloco("CabRel") || !e_.LerInt(versao)) return false;
    for (char* campo : {m_.Cliente, m_.Obra, m_.Trabalho, m_.Responsavel})
        if (!e_.LerTextoTam(campo, EspacoCabecalho)) return false;
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerAnal2Ord() {
    float fator = 0;
    std::int32_t aplicar = 0;
    if (!e_.LerInicioBloco("Anal2Ord_2") || !LerFloat(fator) || !e_.LerInt(aplicar)) return false;
    m_.Opcoes.FatorRigidez = fator;
    m_.Opcoes.AplicarFatorRigidez = aplicar;
    return e_.LerFimBloco();
}

bool LeitorProjeto::LerDiafragmaRigido() {
    return e_.LerInicioBloco("DiafragmaRigido") && e_.PularBloco();
}

void LeitorProjeto::LerB1B2MinDesl() {
    // Read only when the block is there: a missing block keeps the value and the blocks after it.
    if (!e_.LerInicioBloco("B1B2MinDesl")) return;
    float valor = 0;
    if (LerFloat(valor)) m_.Opcoes.B1B2MinDesl = valor;
    e_.LerFimBloco();
}

bool LeitorProjeto::LerB1B2Direcao() {
    if (!e_.LerInicioBloco("B1B2Direcao")) return true;
    std::int32_t n = 0;
    if (!e_.LerInt(n)) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t valor = 0;
        if (!e_.LerInt(valor)) return false;
        // A value for a position without a column is dropped.
        if (CPilar1* pilar = m_.Pilares.Pilar(i)) pilar->DirecaoB1B2 = valor;
    }
    e_.LerFimBloco();
    return true;
}

bool LeitorProjeto::LerVistas() {
    CListaVistas& vistas = m_.Geometria.Vistas;
    vistas.Limpar();
    return vistas.CarregarVistas2off(e_) != CListaVistas::LeituraVistas::Falhou;
}

bool LeitorProjeto::LerOpcoesModelo() {
    S_OpcoesModelo& o = m_.Opcoes;
    std::int32_t x = 0;
    double d = 0;
    o.AnaliseSegundaOrdem = 0;
    if (e_.LerInicioBloco("OpcoesModelo1")) {
        std::int32_t valor = 0;
        if (!e_.LerInt(x) || !e_.LerInt(x) || !e_.LerInt(valor)) return false;
        o.AnaliseSegundaOrdem = valor;
        e_.LerFimBloco();
    }
    o.ApenasCabos = 0;
    if (e_.LerInicioBloco("OpcoesModelo2")) {
        std::int32_t valor = 0;
        if (!e_.LerInt(valor)) return false;
        for (int i = 0; i < 5; ++i)
            if (!e_.LerInt(x)) return false;
        for (int i = 0; i < 6; ++i)
            if (!e_.LerDouble(d)) return false;
        o.ApenasCabos = valor;
        e_.LerFimBloco();
    }
    return true;
}

// "leitura_<pid>_<n>.bw3": the process number, or -1 for any other name.
long ProcessoDaCopia(const std::string& nome) {
    constexpr std::string_view inicio = "leitura_", fim = ".bw3";
    if (nome.size() <= inicio.size() + fim.size() || nome.compare(0, inicio.size(), inicio) != 0 ||
        nome.compare(nome.size() - fim.size(), fim.size(), fim) != 0)
        return -1;
    const std::string meio = nome.substr(inicio.size(), nome.size() - inicio.size() - fim.size());
    const std::size_t traco = meio.find('_');
    if (traco == 0 || traco == std::string::npos || traco > 9 || traco + 1 == meio.size()) return -1;
    for (std::size_t i = 0; i < meio.size(); ++i)
        if (i != traco && (meio[i] < '0' || meio[i] > '9')) return -1;
    return std::stol(meio.substr(0, traco));
}

// The model as it stood before a read, so that a file that cannot be read costs nothing:
// the project blocks in a private file of the work folder, plus what reading changes
// outside of them.
class CopiaModelo {
public:
    explicit CopiaModelo(CGfx3D& vista) : vista_(vista) {
        const CModelo& m = *vista.Modelo;
        opcoes_ = m.Opcoes;
        nomeArquivo_ = m.NomeArquivo;
        nomePesoProprio_ = m.NomeEstadoPesoProprio;
        analisado_ = m.Analisado;
        analisado2Ordem_ = m.Analisado2Ordem;
        estadoAtual_ = m.Carregamentos.GetEstadoAtual();
        layerAtual_ = m.Geometria.Layers.LayerAtual;
        combinadas_ = m.Geometria.Barras.Combinadas;
        for (const auto& vm : m.Geometria.Barras.VigasMistas)
            vigasMistas_.push_back(std::make_unique<CVM>(*vm));
        comprimento_ = UnidadeComprimentoAtual;
        forca_ = UnidadeForcaAtual;

        static int contador = 0;
        const std::string pasta = plat::PastaTrabalho();
        if (pasta.empty()) return;
        caminho_ = pasta + "leitura_" + Decimal(::getpid()) + "_" + Decimal(++contador) + ".bw3";
        // The work files stay where they are: they are not part of what a read can spoil.
        if (!GravarArquivoProjeto(vista, caminho_, false, false)) caminho_.clear();
    }
    ~CopiaModelo() {
        if (!caminho_.empty()) plat::ApagarArquivo(caminho_);
    }
    CopiaModelo(const CopiaModelo&) = delete;
    CopiaModelo& operator=(const CopiaModelo&) = delete;

    // The copy was written whole; without it a failed read could not give the model back.
    bool Guardada() const { return !caminho_.empty(); }

    // Empties the model and reads the copy back into it.
    void Restaurar() {
        CModelo& m = *vista_.Modelo;
        vista_.NoCursor = nullptr;
        m.Limpar();
        m.DadosPavimento.clear();
        if (!caminho_.empty()) {
            CNativeIn entrada(caminho_);
            LeitorProjeto leitor(vista_, entrada, true, false);
            leitor.Ler();
        }
        m.Geometria.Barras.VigasMistas.clear();
        for (const auto& vm : vigasMistas_)
            m.Geometria.Barras.VigasMistas.push_back(std::make_unique<CVM>(*vm));
        m.Opcoes = opcoes_;
        m.NomeArquivo = nomeArquivo_;
        m.NomeEstadoPesoProprio = nomePesoProprio_;
        m.Analisado = analisado_;
        m.Analisado2Ordem = analisado2Ordem_;
        m.Geometria.Barras.Combinadas = combinadas_;
        if (estadoAtual_ < m.Carregamentos.NumeroEstados()) m.Carregamentos.SetEstadoAtual(estadoAtual_);
        m.Geometria.Layers.SetLayerAtual(layerAtual_);
        UnidadeComprimentoAtual = comprimento_;
        UnidadeForcaAtual = forca_;
    }

private:
    CGfx3D& vista_;
    std::string caminho_;
    S_OpcoesModelo opcoes_;
    std::string nomeArquivo_;
    std::string nomePesoProprio_;
    bool analisado_ = false;
    bool analisado2Ordem_ = false;
    int estadoAtual_ = 0;
    int layerAtual_ = 0;
    std::vector<std::int32_t> combinadas_;
    std::vector<std::unique_ptr<CVM>> vigasMistas_;
    std::int16_t comprimento_ = UNID_CM;
    std::int16_t forca_ = UNID_KGF;
};

} // namespace

bool CGfx3D::SalvarNativo(std::string_view nomeArquivo) {
    const std::string alvo(nomeArquivo);
    CModelo& m = *Modelo;

    // The new file is written under a fresh name beside the target and replaces it in one
    // step; a project name that is a link keeps the link. The previous file is copied to
    // ".bak" only once the new one is complete, and that copy replaces the old backup only
    // when it is complete itself.
    const std::string copia = plat::TrocarExtensao(alvo, ".bak");
    bool semCopia = false;
    const bool gravado = GravarArquivoProjeto(*this, alvo, true, m.Geometria.Barras.Count() > 500, [&] {
        if (Exibir && Exibir->Backup && copia != alvo && plat::ArquivoExiste(alvo))
            semCopia = !plat::CopiarArquivo(alvo, copia, plat::AlvoLink::Substituir);
    });
    // A file that was not written names nothing: the model keeps its name, and with it the
    // title, the next save, the autosave and the recent list, and its modified mark.
    if (!gravado) {
        ++GravacoesFalhas;
        plat::Ui().MostrarMensagem("Não foi possível salvar o arquivo:\n" + alvo +
                                   "\n\nO arquivo anterior não foi alterado.");
        return false;
    }
    m.NomeArquivo = alvo;
    DefinirModificado(*this, false);
    if (semCopia)
        plat::Ui().MostrarMensagem("O arquivo foi salvo, mas não foi possível criar a cópia de segurança:\n" +
                                   copia + "\n\nNenhuma cópia da versão anterior foi mantida.");
    return true;
}

bool CGfx3D::LerNativo(std::string_view nomeArquivo, bool substituir) {
    const std::string nome(nomeArquivo);
    CopiaModelo copia(*this);
    if (!copia.Guardada()) {
        plat::Ui().MostrarMensagem("Não foi possível abrir o arquivo:\n" + nome +
                                   "\n\nNão foi possível guardar na pasta temporária a cópia do modelo atual "
                                   "que o protege de uma falha na leitura (disco cheio?). O modelo não foi "
                                   "alterado.");
        return false;
    }
    if (substituir) {
        // The caller empties the model before opening; emptied here as well, so that no bar
        // can keep a layer that the file's layers replace.
        NoCursor = nullptr;
        Modelo->Limpar();
        Modelo->DadosPavimento.clear();
        // The file's entities are read into blocks of their own: the freed heap of the model
        // they replace goes back to the system rather than staying resident beside them.
        ::malloc_trim(0);
    }

    bool lido = false;
    bool versaoNova = false;
    std::string erro;
    {
        CNativeIn entrada(nome);
        if (!substituir) Modelo->NomeArquivo = nome;
        LeitorProjeto leitor(*this, entrada, substituir, true);
        lido = leitor.Ler();
        versaoNova = leitor.VersaoNova();
        erro = entrada.Erro();
        if (lido) leitor.GravarArquivosTrabalho();
    }
    // An old file's longer combination names were cut as such files were always read: said.
    if (lido)
        for (const std::string& nota : Modelo->Combinacoes.NomesCortados)
            EscreverMensagem("Nome de combinação com mais de " + std::to_string(MaximoNomeCombinacao) +
                             " caracteres em arquivo de versão antiga (" + nota + "): reduzido a " +
                             std::to_string(MaximoNomeCombinacao) + " caracteres.");
    if (!lido) {
        if (versaoNova) plat::Ui().MostrarMensagem(MensagemVersaoNova);
        // Where the file is damaged, when the stream knows it: the user can look there.
        plat::Ui().MostrarMensagem(erro.empty() ? std::string(MensagemErroLeitura)
                                                : std::string(MensagemErroLeitura) + "\n\n" + erro + ".");
        copia.Restaurar();
        return false;
    }
    PrepararReservaDesfazer();
    return true;
}

void CGfx3D::RemoverCopiasLeituraOrfas(const std::string& pasta) {
    if (pasta.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(plat::CaminhoNativo(pasta), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Regular files only: a link there is nobody's copy.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const long pid = ProcessoDaCopia(it->path().filename().string());
        if (pid <= 0 || pid == ::getpid()) continue;
        // A process that still runs (or is not ours to ask) keeps its copy.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code apagar;
        fs::remove(it->path(), apagar);
    }
}
