/*
 * Creates, copies, checks, describes and streams the nodes and bars of the model. Each Salvar
 * writes the base block and then the class's own block; Carregar takes the items back by position,
 * with version numbers deciding which are present. In multi-selection editing, MesclarEdicao marks
 * differing float fields of a template with ValorIndefinido, and the node copy functions skip
 * marked fields. A bar reads its nodes and layer as numbers and writes the numbers of the objects
 * once its pointers are set. The identity counter and the layer access functions are shared by the
 * whole process.
 */
#include "C_Entidade.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "C_BlocoEntidades.h"
#include "C_NativeIO.h"
#include "ListaTextos.h"
#include "Numeros.h"
#include "Sistema.h"
#include "U_TiposBarra.h"

namespace {

// Format versions that decide which items a block holds.
constexpr std::int32_t VersaoBlocoEntidade = 2;
// Carregar compares the stored version with literal numbers, not with this constant, so a new item
// needs both a higher value here and its own test there.
constexpr std::int32_t VersaoBlocoPonto = 4;
constexpr std::int32_t VersaoBlocoLinha = 44;

// Spare word B of a bar, as its constructors leave it (kept by the undo snapshots).
constexpr std::int32_t ReservaBBarra = 2;

// True for everything but the exact marker; a marker that had been scaled or offset would pass as
// a real value and be copied.
bool Definido(float v) {
    return v != ValorIndefinido;
}

// The object is built on the first call, so a binding made while another unit's static objects are
// being initialised still finds it ready.
AcessoLayer& AcessoLayerAtual() {
    static AcessoLayer acesso;
    return acesso;
}

// A count read from a file drives a loop of reads; a damaged count must not turn into a
// long loop over a stream that has already stopped delivering.
template <typename F> void RepetirLeituras(std::int32_t n, F ler) {
    // A zero or negative count reads nothing. With a count of 1000000 and a stream that fails on
    // the 11th item, the body runs 11 times and stops.
    for (std::int32_t i = 0; i < n; ++i)
        if (!ler(i)) break;
}

bool PularDoubles(CNativeIn& e, std::int32_t n) {
    bool ok = true;
    RepetirLeituras(n, [&](std::int32_t) {
        double d;
        // The assignment does two jobs: it keeps the outcome for the caller and, as the returned
        // value, stops the loop at the first failed read.
        return ok = e.LerDouble(d);
    });
    // Still true when n is zero or negative, since nothing had to be read.
    return ok;
}

bool PularInts(CNativeIn& e, std::int32_t n) {
    bool ok = true;
    RepetirLeituras(n, [&](std::int32_t) {
        std::int32_t v;
        return ok = e.LerInt(v);
    });
    return ok;
}

std::string F2(double v) {
    return plat::FormatarC("%.2f", v);
}

} // namespace

// ---------------------------------------------------------------------------------------
// CEntidade

CEntidade::CEntidade() : Id(GerarId()) {}

// Skipping the draw leaves the shared counter alone; 0 marks such an entity as having no identity
// yet, because GerarId starts at 1 at the lowest.
CEntidade::CEntidade(bool gerarId) : Id(gerarId ? GerarId() : 0) {}

CEntidade::~CEntidade() = default;

// Declaring this form in the class hides the global placement form, so code that constructs an
// entity inside memory it already has must write ::new.
void* CEntidade::operator new(std::size_t tamanho) {
    return ::operator new(tamanho);
}

void CEntidade::operator delete(void* p, std::size_t tamanho) noexcept {
    // The block is asked first, and only a pointer it does not take goes to the heap. The
    // destructor is virtual, so deleting through a CEntidade pointer passes the size of the real
    // class here.
    if (!CBlocoEntidades::Liberar(p)) ::operator delete(p, tamanho);
}

// Identities come from the time of day in milliseconds. An identity already taken (two
// entities within one millisecond, a stopped clock, the clock wrapping at midnight) is
// replaced by the next value after the last one drawn instead of waiting for the clock to
// move: identities stay unique within the run and drawing one never waits.
std::int32_t CEntidade::GerarId() {
    static std::mutex trava;
    static std::int32_t ultimo = 0;
    // Comparing with the last value and storing the new one must be a single step, or two threads
    // could draw the same number.
    const std::lock_guard<std::mutex> guarda(trava);
    auto valor = static_cast<std::int32_t>(plat::RelogioAtual().MilissegundosDoDia());
    // With 5000 drawn last and the clock at 4990, the result is 5001. A clock reading of 0 on the
    // first draw gives 1, which keeps 0 free for entities without an identity.
    if (valor <= ultimo) valor = ultimo + 1;
    ultimo = valor;
    return valor;
}

int CEntidade::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    return 0;
}

bool CEntidade::Carregar(CNativeIn& entrada) {
    return CarregarEntidade(entrada);
}

void CEntidade::Inicializar() {}

// Id stays out of the copy, since two entities must not share one; Visivel and Habilitado also
// keep the target's values.
void CEntidade::CopiarPara(CEntidade* destino) {
    if (!destino) return;
    destino->Numero = Numero;
    destino->Selecionado = Selecionado;
    destino->Aux = Aux;
}

void CEntidade::Indefinir() {}

void CEntidade::Descrever(plat::ListaTextos* lista) {
    if (!lista) return;
    lista->Add("Numero:      " + std::to_string(Numero + 1));
    lista->Add(std::string("Selecionado: ") + (Selecionado ? "Sim" : "Não"));
}

// The items carry no tags, so their order is the format: CarregarEntidade takes them back in this
// same sequence.
void CEntidade::SalvarEntidade(CNativeOut& saida, std::int32_t aux) const {
    saida.IniciarEntidade("Entidade");
    saida.EscreverInt(VersaoBlocoEntidade);
    saida.EscreverInt(Numero);
    saida.EscreverInt(aux);
    saida.EscreverByte(Habilitado ? 1 : 0);
    // A selection belongs to the session, not to the project: opening a project starts with
    // nothing selected, so a saved flag could never come back and a file would not save alike.
    saida.EscreverByte(0);
    saida.EscreverByte(Visivel ? 1 : 0);
    saida.EscreverInt(Id);
    saida.FinalizarEntidade();
}

bool CEntidade::CarregarEntidade(CNativeIn& entrada) {
    if (!entrada.LerInicioEntidade("Entidade")) return false;
    std::int32_t versao = 0;
    entrada.LerInt(versao);
    entrada.LerInt(Numero);
    entrada.LerInt(Aux);
    std::uint8_t b = 0;
    // Each flag changes only when its byte was really read, so a stream that ends early leaves the
    // value the entity had.
    if (entrada.LerByte(b)) Habilitado = b != 0;
    if (entrada.LerByte(b)) Selecionado = b != 0;
    if (entrada.LerByte(b)) Visivel = b != 0;
    // A version 1 block has no identity; the entity then keeps what its constructor gave it, a
    // drawn number or 0.
    if (versao >= 2) entrada.LerInt(Id);
    return entrada.LerFimEntidade();
}

// ---------------------------------------------------------------------------------------
// CPonto

CPonto::CPonto() : CEntidade() {
    // Virtual calls made in a constructor do not reach overrides of derived classes, so a class
    // built on this one has to call its own Inicializar itself.
    CPonto::Inicializar();
}

CPonto::CPonto(bool gerarId) : CEntidade(gerarId) {
    CPonto::Inicializar();
}

CPonto::CPonto(float x, float y, float z) : CEntidade() {
    CPonto::Inicializar();
    X = x;
    Y = y;
    Z = z;
}

// The defaults come from the member initialisers in the class, so calling this on a node already
// in use resets nothing.
void CPonto::Inicializar() {}

int CPonto::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    saida.IniciarEntidade("Ponto");
    saida.EscreverInt(VersaoBlocoPonto);
    saida.EscreverDouble(X);
    saida.EscreverDouble(Y);
    saida.EscreverDouble(Z);
    // The number of spring and settlement pairs goes ahead of them because Carregar loops on the
    // stored count, not on a fixed six.
    saida.EscreverInt(6);
    for (int i = 0; i < 6; ++i) {
        saida.EscreverDouble(Molas[i]);
        saida.EscreverDouble(Cedimentos[i]);
    }
    // The restraints follow in a loop of their own, after all the pairs; merging the two loops
    // would change the layout of the block.
    for (int i = 0; i < 6; ++i)
        saida.EscreverInt(Restricoes[i]);
    saida.EscreverInt(TravamentoLateral ? 1 : 0);
    saida.EscreverInt(TravadoY ? 1 : 0);
    saida.EscreverInt(TravadoZ ? 1 : 0);
    saida.EscreverInt(MarcaAnalise);
    saida.FinalizarEntidade();
    return 0;
}

bool CPonto::Carregar(CNativeIn& entrada) {
    // The base block comes first in the stream, and a failure there ends the reading before any
    // field of the node is touched.
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("Ponto")) return false;
    std::int32_t versao = 0;
    entrada.LerInt(versao);
    if (versao <= 44) {
        entrada.LerFloat(X);
        entrada.LerFloat(Y);
        entrada.LerFloat(Z);
        std::int32_t pares = 0;
        entrada.LerInt(pares);
        // Pairs beyond the six degrees of freedom are read and dropped.
        RepetirLeituras(pares, [&](std::int32_t i) {
            float mola = 0, cedimento = 0;
            // Both halves of a pair are read before either is stored, so a stream ending between
            // them cannot leave a new spring beside an old settlement.
            if (!entrada.LerFloat(mola) || !entrada.LerFloat(cedimento)) return false;
            if (i < 6) {
                Molas[i] = mola;
                Cedimentos[i] = cedimento;
            }
            return true;
        });
    }
    if (versao >= 2) {
        for (auto& r : Restricoes)
            entrada.LerInt(r);
    } else {
        // Version 1 has no restraints: the node becomes free in all six directions, whatever the
        // object held before.
        std::fill(std::begin(Restricoes), std::end(Restricoes), 0);
    }
    std::int32_t v = 0;
    // The version test comes first and short-circuits; reading without it would consume an item
    // that an older block does not have and shift what follows.
    if (versao >= 3 && entrada.LerInt(v)) TravamentoLateral = v != 0;
    if (versao >= 4) {
        if (entrada.LerInt(v)) TravadoY = v != 0;
        if (entrada.LerInt(v)) TravadoZ = v != 0;
    }
    // This item depends on the version of the whole file, not of the block. Clearing it first
    // gives nodes from files before 39 a defined 0.
    MarcaAnalise = 0;
    if (entrada.VersaoArquivo >= 39) entrada.LerInt(MarcaAnalise);
    return entrada.LerFimEntidade();
}

void CPonto::CopiarPara(CEntidade* destino) {
    // The base part runs before the class is checked, so a target that is not a node still
    // receives Numero, Selecionado and Aux.
    CEntidade::CopiarPara(destino);
    auto* no = dynamic_cast<CPonto*>(destino);
    if (!no) return;
    // Both calls skip fields holding ValorIndefinido, which lets a template be copied onto many
    // nodes without levelling the values in which they differ.
    CopiarCoordenadasPara(*no);
    CopiarVinculacaoPara(*no);
}

// The integer restraints and the flags TravadoY and TravadoZ cannot hold the marker and keep their
// values, yet CopiarVinculacaoPara copies them without a test.
void CPonto::Indefinir() {
    X = Y = Z = ValorIndefinido;
    TelaX = TelaY = TelaZ = ValorIndefinido;
    for (int i = 0; i < 6; ++i)
        Molas[i] = Cedimentos[i] = ValorIndefinido;
    TravamentoLateral = false;
}

void CPonto::Descrever(plat::ListaTextos* lista) {
    if (!lista) return;
    CEntidade::Descrever(lista);
    lista->Add("X:           " + F2(X));
    lista->Add("Y:           " + F2(Y));
    lista->Add("Z:           " + F2(Z));
    lista->Add("Deslocamento:" +
               plat::FormatarC("[%.2f, %.2f, %.2f]", Deslocamentos[0], Deslocamentos[1], Deslocamentos[2]));
}

std::string RecusaNomeComControle(std::string_view nome) {
    // The cast matters where char is signed: bytes from 128 up, as in accented letters, would be
    // negative there and be refused as control characters.
    for (const char c : nome)
        if (static_cast<unsigned char>(c) < ' ')
            return "O nome não pode ter quebra de linha, tabulação nem outro caractere de controle.";
    return {};
}

std::string RecusaNomeLongo(std::string_view nome, std::size_t maximo) {
    // The limit itself is accepted: with a maximum of 254, a name of 254 bytes passes and one of
    // 255 is refused. The count is of bytes, not of letters.
    if (nome.size() <= maximo) return {};
    return "O nome não pode ter mais de " + std::to_string(maximo) + " caracteres.";
}

std::string CPonto::RecusaVinculo(std::int32_t codigo) {
    return codigo == 0 || codigo == 1
               ? std::string()
               : "o código de vínculo é 0 (livre) ou 1 (preso), não " + std::to_string(codigo);
}

std::string CPonto::RecusaMola(float rigidez) {
    // A negative spring pulls the node along its displacement: no support does that.
    return rigidez >= 0 ? std::string() : std::string("A rigidez da mola não pode ser negativa.");
}

std::string CPonto::RecusaMarcaDiafragma(std::int32_t marca) {
    return marca == 0 || marca == 1
               ? std::string()
               : "a marca de diafragma rígido é 0 ou 1 (nó central), não " + std::to_string(marca);
}

float CPonto::Distancia(const CPonto& outro) const {
    // Widening to double before subtracting keeps the squares from overflowing or losing digits in
    // single precision. Differences of 3, 4 and 0 give 5.
    const double dx = double(outro.X) - X, dy = double(outro.Y) - Y, dz = double(outro.Z) - Z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

void CPonto::CopiarCoordenadasPara(CPonto& destino) const {
    if (Definido(X)) destino.X = X;
    if (Definido(Y)) destino.Y = Y;
    if (Definido(Z)) destino.Z = Z;
}

void CPonto::CopiarVinculacaoPara(CPonto& destino) const {
    for (int i = 0; i < 6; ++i) {
        destino.Restricoes[i] = Restricoes[i];
        if (Definido(Molas[i])) destino.Molas[i] = Molas[i];
        if (Definido(Cedimentos[i])) destino.Cedimentos[i] = Cedimentos[i];
    }
    destino.TravamentoLateral = TravamentoLateral;
    destino.TravadoY = TravadoY;
    destino.TravadoZ = TravadoZ;
    destino.MarcaAnalise = MarcaAnalise;
}

// The template starts as a copy of one node and each other node is merged in. With X of 2, 3 and
// 2, the second node turns the template's X into the marker; the third differs from the marker and
// leaves it there, so the order of merging does not matter.
void CPonto::MesclarEdicao(CPonto& modelo) const {
    auto mesclar = [](float proprio, float& doModelo) {
        if (proprio != doModelo) doModelo = ValorIndefinido;
    };
    mesclar(X, modelo.X);
    mesclar(Y, modelo.Y);
    mesclar(Z, modelo.Z);
    for (int i = 0; i < 6; ++i) {
        mesclar(Molas[i], modelo.Molas[i]);
        mesclar(Cedimentos[i], modelo.Cedimentos[i]);
    }
}

// ---------------------------------------------------------------------------------------
// CLinha

void DefinirAcessoLayer(const AcessoLayer& acesso) {
    // Both functions are replaced together; passing a default AcessoLayer takes the binding away
    // again.
    AcessoLayerAtual() = acesso;
}

AcessoLayer AcessoLayerDefinido() {
    return AcessoLayerAtual();
}

CLinha::CLinha() : CEntidade() {
    Construir();
}

CLinha::CLinha(bool gerarId) : CEntidade(gerarId) {
    Construir();
}

CLinha::CLinha(CPonto* noInicial, CPonto* noFinal) : CEntidade() {
    Construir();
    DefinirNos(noInicial, noFinal);
}

CLinha::~CLinha() = default;

// Asks the block first, as the entities' operator delete does, because the records of a bar list
// may lie in shared memory that the heap must not be given.
void CLinha::LiberarRegistro::operator()(S_DadosDimensionamento* d) const noexcept {
    if (!CBlocoEntidades::Liberar(d)) delete d;
}

void CLinha::Construir() {
    // The base class leaves this word at 0; a bar carries its own value from construction on.
    PalavraReservaB = ReservaBBarra;
    std::fill(std::begin(Liberacoes), std::end(Liberacoes), false);
    DadosExtras.clear();
    // This creates the design record. The save, copy and correction methods dereference it without
    // a test, so no constructor may leave this call out.
    CLinha::Inicializar();
}

void CLinha::Inicializar() {
    // The previous record is freed here, so references into it become invalid. Nodes, layer and
    // material values are left as they are.
    Dimensionamento.reset(new S_DadosDimensionamento(DadosDimensionamentoPadrao()));
    EsforcosCombinacoes.clear();
}

float CLinha::Comprimento() const {
    if (!NoInicial || !NoFinal) return 0.0f;
    return NoInicial->Distancia(*NoFinal);
}

// The stored node numbers are not updated; Salvar and Descrever use them only while the matching
// pointer is null.
void CLinha::DefinirNos(CPonto* noInicial, CPonto* noFinal) {
    NoInicial = noInicial;
    NoFinal = noFinal;
}

std::string CLinha::RecusaPropriedade(const char* nome, float valor) {
    // Written as a test for acceptance, so a NaN, for which every comparison is false, is refused
    // along with zero and negative values.
    return valor > 0 ? std::string() : std::string("Propriedades (") + nome + " deve ser maior que zero)";
}

std::string CLinha::RecusaSemiRigidez(float fator) {
    // A fraction of the rigid joint's stiffness: past 1 the joint would be stiffer than rigid,
    // below 0 it would push.
    return fator >= 0 && fator <= 1
               ? std::string()
               : std::string("O fator de semirrigidez deve estar entre 0 (articulado) e 1 (rígido).");
}

std::string CLinha::RecusaTemperaturaIsolada(std::int32_t chave) {
    return chave == 0 || chave == 1 ? std::string()
                                    : "a chave de temperatura da barra é 0 (desligada) ou 1 (ligada), não " +
                                          std::to_string(chave);
}

std::string CLinha::RecusaIdVigaMista(std::int32_t id) {
    return id != 0 ? std::string() : std::string("as vigas mistas são numeradas a partir de 1 (-1: nenhuma)");
}

std::string CLinha::RecusaLiberacoes(const bool (&liberacoes)[12]) const {
    const auto direcoes = DirecoesLiberaveis(Tipo);
    // A type without a table of directions has nothing to check against, so no release is refused.
    if (!direcoes) return {};
    constexpr const char* Nomes[6] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz"};
    // A release the bar has already stays as it was: only a new one must be offered.
    for (int i = 0; i < 12; ++i)
        if (liberacoes[i] && !Liberacoes[i] && !(*direcoes)[i % 6])
            return "a barra do tipo " + NomeTipoBarra(static_cast<unsigned>(Tipo)) +
                   " não libera a direção " + Nomes[i % 6];
    return {};
}

void CLinha::DefinirNome(std::string_view nome) {
    // Text after an embedded zero byte is dropped, as reading Nome as a C string would not reach
    // it.
    const auto fim = nome.find('\0');
    if (fim != std::string_view::npos) nome = nome.substr(0, fim);
    const std::size_t n = std::min(nome.size(), sizeof Nome - 1);
    std::memcpy(Nome, nome.data(), n);
    // Clears the whole tail, not just one byte, so a shorter name leaves nothing of the previous
    // one. A name of 25 bytes keeps 19 and this writes the single final zero.
    std::memset(Nome + n, 0, sizeof Nome - n);
}

// Releases 0 and 10 give 1 + 1024 = 1025.
std::int32_t CLinha::PalavraLiberacoes() const {
    std::int32_t palavra = 0;
    for (int i = 0; i < 12; ++i)
        if (Liberacoes[i]) palavra |= 1 << i;
    return palavra;
}

// Sets all twelve flags, so a zero bit removes a release the bar had. Bits from 12 up are ignored
// and do not return when the word is written again.
void CLinha::DefinirLiberacoes(std::int32_t palavra) {
    for (int i = 0; i < 12; ++i)
        Liberacoes[i] = (palavra >> i) & 1;
}

void CLinha::CopiarDadosDimensionamento(const S_DadosDimensionamento& origem, S_DadosDimensionamento& destino,
                                        bool semComprimentos) {
    // Copying a record onto itself would hand memcpy overlapping ranges, which is undefined.
    if (&origem == &destino) return;
    // Texts from a file need not be terminated within their fields.
    std::memcpy(destino.Perfil, origem.Perfil, sizeof destino.Perfil);
    destino.Perfil[sizeof destino.Perfil - 1] = '\0';
    std::memcpy(destino.Aco, origem.Aco, sizeof destino.Aco);
    destino.Aco[sizeof destino.Aco - 1] = '\0';
    // The fields are copied one by one so that ProximoRegistro and Esforcos stay out; assigning
    // the whole structure would carry the source's pointer slots along.
    destino.GiroPerfil = origem.GiroPerfil;
    destino.PesoLinear = origem.PesoLinear;
    destino.Area = origem.Area;
    destino.Ix = origem.Ix;
    destino.Iy = origem.Iy;
    destino.Iz = origem.Iz;
    destino.ValorAco1 = origem.ValorAco1;
    destino.ValorAco2 = origem.ValorAco2;
    destino.DadoPerfil = origem.DadoPerfil;
    // With the flag set, the target keeps its own lengths and moment coefficients while its
    // profile and steel change.
    if (!semComprimentos) {
        destino.Cb = origem.Cb;
        destino.Cmy = origem.Cmy;
        destino.Cmz = origem.Cmz;
        destino.DestravadoLateral = origem.DestravadoLateral;
        destino.DestravadoZ = origem.DestravadoZ;
        destino.DestravadoY = origem.DestravadoY;
        destino.ComprimentoMembro = origem.ComprimentoMembro;
    }
}

void CLinha::CopiarDimensionamentoPara(CLinha& destino) const {
    destino.IdVigaMista = IdVigaMista;
    CopiarDadosDimensionamento(*Dimensionamento, *destino.Dimensionamento, false);
}

void CLinha::CopiarPara(CEntidade* destino) {
    CEntidade::CopiarPara(destino);
    auto* barra = dynamic_cast<CLinha*>(destino);
    // A bar copied onto itself stops here, before the memcpy of Nome, whose ranges would overlap.
    // End nodes are not part of the copy, so the target stays where it is in the model.
    if (!barra || barra == this) return;
    barra->IdGrupo = IdGrupo;
    barra->ModuloElasticidade = ModuloElasticidade;
    barra->ModuloCisalhamento = ModuloCisalhamento;
    barra->Tipo = Tipo;
    barra->Layer = Layer;
    // Layer and its number travel together, because Salvar falls back on the number when it cannot
    // ask the layer.
    barra->NumeroLayer = NumeroLayer;
    std::memcpy(barra->Nome, Nome, sizeof Nome);
    barra->TemperaturaIsolada = TemperaturaIsolada;
    barra->DeltaT = DeltaT;
    barra->Poisson = Poisson;
    barra->SemiRigidezInicial = SemiRigidezInicial;
    barra->SemiRigidezFinal = SemiRigidezFinal;
    std::copy(std::begin(Liberacoes), std::end(Liberacoes), std::begin(barra->Liberacoes));
    CopiarDimensionamentoPara(*barra);
}

void CLinha::Indefinir() {
    // -1 serves as the undefined mark for this integer, where ValorIndefinido does not fit.
    Tipo = -1;
    ModuloElasticidade = ModuloCisalhamento = CoeficienteDilatacao = ValorIndefinido;
    DeltaT = Poisson = ValorIndefinido;
    SemiRigidezInicial = SemiRigidezFinal = ValorIndefinido;
    TemperaturaIsolada = 0;
}

void CLinha::MesclarEdicao(CLinha& modelo) const {
    auto mesclar = [](float proprio, float& doModelo) {
        if (proprio != doModelo) doModelo = ValorIndefinido;
    };
    mesclar(ModuloElasticidade, modelo.ModuloElasticidade);
    mesclar(ModuloCisalhamento, modelo.ModuloCisalhamento);
    mesclar(DeltaT, modelo.DeltaT);
    // Once -1, the type stays so: a later bar either differs and sets -1 again or is itself
    // undefined.
    if (Tipo != modelo.Tipo) modelo.Tipo = -1;
    // The template's switch stays on only if it is on in each bar merged; values 1, 1 and 0 end as
    // 0.
    modelo.TemperaturaIsolada &= TemperaturaIsolada;
}

bool CLinha::CorrigirPropriedades() {
    auto corrigir = [](float& v) {
        // The negated comparison also catches NaN, which v <= 0 would let through.
        if (!(v > 0.0f)) v = 1.0f;
    };
    S_DadosDimensionamento& d = *Dimensionamento;
    switch (Tipo) {
    // This type needs only the elastic modulus and the area: with Area and Ix both 0, Area becomes
    // 1 and Ix stays 0.
    case 3:
        corrigir(ModuloElasticidade);
        corrigir(d.Area);
        break;
    case 2:
    case 4:
        corrigir(d.Area);
        corrigir(ModuloElasticidade);
        corrigir(d.Ix);
        corrigir(d.Iy);
        corrigir(d.Iz);
        corrigir(ModuloCisalhamento);
        corrigir(Poisson);
        break;
    default:
        break;
    }
    // The result is true whether or not a value was replaced, so it does not tell the caller that
    // the bar changed.
    return true;
}

void CLinha::Descrever(plat::ListaTextos* lista) {
    if (!lista) return;
    CEntidade::Descrever(lista);
    lista->Add(std::string("Nome:        ") + Nome);
    const std::string tipo = NomeTipoBarra(static_cast<unsigned>(Tipo));
    lista->Add("Tipo:        " + (tipo == "--" ? std::string("<tipo indefinido>") : tipo));
    lista->Add("Módulo de Elasticidade:" + F2(ModuloElasticidade));
    const AcessoLayer& acesso = AcessoLayerAtual();
    lista->Add("Layer:       " + ((Layer && acesso.Nome) ? acesso.Nome(Layer) : std::string()));
    auto coordenadas = [&](const CPonto* no) {
        if (no) lista->Add("    (" + F2(no->X) + ", " + F2(no->Y) + ", " + F2(no->Z) + ")");
    };
    // While the node is unresolved the number read from the file is shown; an unset -1 therefore
    // appears as 0.
    lista->Add("Nó Inicial:  " + std::to_string((NoInicial ? NoInicial->Numero : NumeroNoInicial) + 1));
    coordenadas(NoInicial);
    lista->Add("Nó Final:    " + std::to_string((NoFinal ? NoFinal->Numero : NumeroNoFinal) + 1));
    coordenadas(NoFinal);
    lista->Add("Comprimento: " + F2(Comprimento()));
    if (NoInicial && NoFinal)
        lista->Add(plat::FormatarC("    dx=%.2f, dy=%.2f, dz=%.2f", double(NoFinal->X) - NoInicial->X,
                                   double(NoFinal->Y) - NoInicial->Y, double(NoFinal->Z) - NoInicial->Z));
}

int CLinha::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    // The target file version decides which items are written, while the block's own version is a
    // constant.
    const std::int32_t f = saida.VersaoArquivo;
    const AcessoLayer& acesso = AcessoLayerAtual();

    saida.IniciarEntidade("Linha");
    saida.EscreverInt(VersaoBlocoLinha);
    saida.EscreverInt(NoInicial ? NoInicial->Numero : NumeroNoInicial);
    saida.EscreverInt(NoFinal ? NoFinal->Numero : NumeroNoFinal);
    // A layer that is set gives its current number, which may have changed since reading;
    // NumeroLayer is used without a layer or without a bound function.
    saida.EscreverInt((Layer && acesso.Numero) ? acesso.Numero(Layer) : NumeroLayer);
    saida.EscreverInt(Tipo);
    // These constants hold places that Carregar still steps over; dropping one would shift every
    // item after it.
    saida.EscreverDouble(1.0);
    saida.EscreverDouble(ModuloElasticidade);
    saida.EscreverDouble(1.0);
    saida.EscreverTexto(Nome);
    if (f >= 11) {
        saida.EscreverDouble(1.0);
        saida.EscreverDouble(1.0);
        saida.EscreverDouble(ModuloCisalhamento);
        saida.EscreverDouble(CoeficienteDilatacao);
    }
    if (f >= 12) saida.EscreverInt(PalavraLiberacoes());
    if (f >= 13) {
        saida.EscreverInt(TemperaturaIsolada);
        saida.EscreverDouble(DeltaT);
        saida.EscreverDouble(Poisson);
    }
    if (f == 25) {
        saida.IniciarJanelaVersao(25, 25);
        for (int i = 0; i < 4; ++i)
            saida.EscreverDouble(1.0);
        saida.FinalizarJanelaVersao();
    }
    if (f >= 14) {
        saida.EscreverDouble(SemiRigidezInicial);
        saida.EscreverDouble(SemiRigidezFinal);
    }
    if (f >= 16) {
        saida.EscreverInt(IdCombinada);
        saida.EscreverInt(MarcaCombinada);
    }
    if (f >= 17) {
        // The record's pointer slots never carry anything into a file.
        S_DadosDimensionamento registro = *Dimensionamento;
        registro.ProximoRegistro = 0;
        registro.Esforcos = 0;
        saida.EscreverDados(&registro, sizeof registro);
    }
    if (f >= 22) {
        saida.EscreverInt(static_cast<std::int32_t>(EsforcosCombinacoes.size()));
        // Taken by value on purpose: the link is cleared in the copy and the bar's own entry stays
        // unchanged.
        for (S_EsforcosCombinacao entrada : EsforcosCombinacoes) {
            entrada.ProximaEntrada = 0;
            // The size ahead of each entry lets a reader pass over it without knowing its layout.
            saida.EscreverInt(static_cast<std::int32_t>(sizeof entrada));
            saida.EscreverDados(&entrada, sizeof entrada);
        }
    }
    if (f >= 23) {
        saida.EscreverInt(IdVigaMista);
        saida.EscreverInt(Reservado);
    }
    if (f >= 24) {
        // The size is written even when it is 0, since the reader expects it before deciding
        // whether bytes follow.
        saida.EscreverInt(TamanhoDadosExtras());
        if (!DadosExtras.empty()) saida.EscreverDados(DadosExtras.data(), DadosExtras.size());
    }
    if (f >= 34) saida.EscreverInt(IdGrupo);
    if (f == 38) saida.EscreverInt(0);
    saida.FinalizarEntidade();
    return 0;
}

bool CLinha::Carregar(CNativeIn& entrada) {
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("Linha")) return false;
    const std::int32_t f = entrada.VersaoArquivo;
    std::int32_t v = 0;
    // From here v, the version of this block, selects most items; f, the version of the file,
    // governs the last ones.
    entrada.LerInt(v);

    entrada.LerInt(NumeroNoInicial);
    entrada.LerInt(NumeroNoFinal);
    entrada.LerInt(NumeroLayer);
    // A layer left from earlier would win over the number just read when saving. The node and
    // layer numbers are turned into pointers outside this method.
    Layer = nullptr;
    entrada.LerInt(Tipo);
    double lixo = 0;
    entrada.LerDouble(lixo);
    entrada.LerFloat(ModuloElasticidade);
    entrada.LerDouble(lixo);
    std::string nome;
    if (entrada.LerTexto(nome)) DefinirNome(nome);

    if (v < 7) {
        // Section data of the first format versions, no longer used.
        std::int32_t n = 0;
        entrada.LerInt(n);
        PularDoubles(entrada, n);
        PularDoubles(entrada, 6);
        PularInts(entrada, 2);
        std::string texto;
        entrada.LerTexto(texto);
    }
    if (v >= 8 && v <= 20) {
        // The profile entity of versions 8 to 20: read whole and dropped.
        if (!entrada.LerInicioEntidade("Perfil")) return false;
        std::int32_t m = 0;
        std::string texto;
        PularInts(entrada, 1);
        PularDoubles(entrada, 24);
        entrada.LerInt(m);
        PularDoubles(entrada, m);
        PularInts(entrada, 4);
        entrada.LerTexto(texto);
        PularDoubles(entrada, 15);
        entrada.LerTexto(texto);
        PularDoubles(entrada, 10);
        if (!entrada.LerFimEntidade()) return false;
    }
    if (v >= 11) {
        entrada.LerDouble(lixo);
        entrada.LerDouble(lixo);
        entrada.LerFloat(ModuloCisalhamento);
        entrada.LerFloat(CoeficienteDilatacao);
    }
    if (v >= 12) {
        std::int32_t palavra = 0;
        if (entrada.LerInt(palavra)) DefinirLiberacoes(palavra);
    }
    if (v >= 13) {
        entrada.LerInt(TemperaturaIsolada);
        entrada.LerFloat(DeltaT);
        entrada.LerFloat(Poisson);
    }
    if (v == 25) PularDoubles(entrada, 4);
    if (v >= 14) {
        entrada.LerFloat(SemiRigidezInicial);
        entrada.LerFloat(SemiRigidezFinal);
    } else {
        // Blocks before version 14 carry no factors, so both get the same 0 a new bar starts with.
        SemiRigidezInicial = SemiRigidezFinal = 0.0f;
    }
    if (v >= 16) {
        entrada.LerInt(IdCombinada);
        if (entrada.LerInt(MarcaCombinada) && MarcaCombinada != -1) SemiRigidezInicial = SemiRigidezFinal;
    }
    if (v >= 17) {
        std::int32_t tamanho = static_cast<std::int32_t>(sizeof(S_DadosDimensionamento));
        const std::vector<std::uint8_t> bytes = entrada.LerDados(tamanho);
        // A shorter record is ignored as a whole and the bar keeps the design data it had; of a
        // longer one only the leading part is used.
        if (bytes.size() >= sizeof(S_DadosDimensionamento)) {
            S_DadosDimensionamento lido;
            std::memcpy(&lido, bytes.data(), sizeof lido);
            // Going through a local record and the field copy terminates the texts and keeps the
            // file's pointer slots out of the bar.
            CopiarDadosDimensionamento(lido, *Dimensionamento, false);
        }
        Dimensionamento->ProximoRegistro = 0;
        Dimensionamento->Esforcos = 0;
        EsforcosCombinacoes.clear();
    }
    if (v >= 22) {
        // The per-combination design forces are computed again by the next design run.
        std::int32_t k = 0;
        entrada.LerInt(k);
        RepetirLeituras(k, [&](std::int32_t) {
            std::int32_t tamanho = 0;
            if (!entrada.LerInt(tamanho)) return false;
            // The bytes are read only to move past the entry; the result is dropped.
            entrada.LerDados(tamanho);
            return true;
        });
    }
    if (v >= 23) {
        entrada.LerInt(IdVigaMista);
        entrada.LerInt(Reservado);
    }
    DadosExtras.clear();
    if (v >= 24) {
        std::int32_t tamanho = 0;
        if (entrada.LerInt(tamanho) && tamanho > 0) {
            // The call gets its own variable, so the announced size in tamanho remains for the
            // check that follows.
            std::int32_t recebido = tamanho;
            std::vector<std::uint8_t> bytes = entrada.LerDados(recebido);
            // Never keeps more than announced. If fewer bytes arrive, those are kept, and the size
            // written later comes from the vector, so size and content still agree.
            if (bytes.size() > static_cast<std::size_t>(tamanho))
                bytes.resize(static_cast<std::size_t>(tamanho));
            DadosExtras = std::move(bytes);
        }
    }
    // Set before the test so that a bar from a file older than 34 belongs to no group, even if the
    // object had one.
    IdGrupo = -1;
    if (f >= 34) entrada.LerInt(IdGrupo);
    if (f == 38 || f == 39) PularInts(entrada, 1);
    return entrada.LerFimEntidade();
}
