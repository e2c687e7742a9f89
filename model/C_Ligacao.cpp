/*
 * Builds, saves and loads the record of a steel connection together with its links to bars and
 * node. Choosing a type sets the family, and the type and variant then decide which default steel
 * parts are appended. Saving writes bars and node as ids, so loading needs the model's lists to
 * turn them back into pointers. The writer and the reader must keep the same field order, and the
 * version number tells the reader which fields an older file lacks.
 */
#include "C_Ligacao.h"

#include <initializer_list>

#include "C_ListaLinhas.h"
#include "C_ListaPontos.h"
#include "C_NativeIO.h"

namespace {

// The reader depends on this number: Opcao is read from version 2 on, data lines are whole texts
// from version 3 on, and Variante is read from version 4 on. A new field needs a higher number and
// a matching test in Carregar.
constexpr std::int32_t VersaoEntidadeLigacao = 4;
// Texts of a steel part read back: at most 256 characters.
constexpr std::size_t TamanhoTextoAco = 257;

} // namespace

// The names are keys as well as labels: AtribuirAco later looks a part up by this text, so a name
// changed here must also change in DadosTipo. Existing parts are not cleared, so a second call
// adds a second set.
int EST_ligacao::MontarAcos() {
    const auto acos = [this](std::initializer_list<const char*> nomes) {
        for (const char* nome : nomes)
            Acos.push_back(EST_aco{nome, "", 1.0f, 1.0f});
        return 1;
    };
    const char* apoio = Variante == 2 ? "Viga de apoio" : "Pilar";
    switch (Tipo) {
    case 2: return acos({"Diagonal 1", "Diagonal 2", "Banzo", "Montante"});
    case 3: return acos({"Viga", apoio, "Tala"});
    case 6:
    case 10: return acos({"Viga", "Pilar", "Chapa"});
    case 7: return acos({"Viga", "Pilar", "Chapa de topo", "Enrijecedores", "Nervuras"});
    case 9: return acos({"Viga", "Pilar", "Chapa", "Enrijecedor"});
    case 11:
    case 41: return acos({"Banzo", "Montante", "Diagonal 1", "Diagonal 2", "Gousset"});
    case 12: return acos({"Viga", "Pilar", "Perfil T", "Cantoneira"});
    case 13: return acos({"Viga1", "Viga2", "Pilar", "Enrijecedor"});
    case 14: return acos({"Viga 1", "Viga 2", "Pilar", "Enrijecedor", "Tala - Viga 1", "Tala - Viga 2"});
    case 15: return acos({"Viga 1", "Viga 2", "Pilar", "Enrijecedor", "Cant. Viga 1", "Cant. Viga 2"});
    case 16: return acos({"Pilar", "Viga", "Nervuras", "Chapa de topo"});
    case 17: return acos({"Vigas", "Pilar", "Talas das mesas", "Talas da alma"});
    case 18: return acos({"Viga", apoio, "Cantoneiras"});
    case 21: return acos({"Pilar", "Placa de base", "Barra Cisalhamento"});
    case 22: return acos({"Coluna", "Placa de base", "Enrijecedor"});
    case 23: return acos({"Pilar", "Placa de base"});
    case 37: return acos({"Pilar Superior", "Pilar Inferior", "Cantoneira", "Chapa"});
    case 50: return acos({"Viga", "Pilar", "Cantoneiras"});
    case 51: return acos({"Viga", "Viga de apoio", "Cantoneiras"});
    default: return 0;
    }
}

void EST_ligacao::AjustarHipoteses(int n) {
    // A negative count cast to size_t would become a huge size and make resize throw.
    if (n < 0) n = 0;
    Hipoteses.resize(static_cast<std::size_t>(n));
}

CLigacao::CLigacao() : CEntidade() {}

CLigacao::CLigacao(bool gerarId) : CEntidade(gerarId) {}

CLigacao::~CLigacao() = default;

void CLigacao::DefinirTipo(std::int32_t tipo) {
    Registro.Tipo = tipo;
    Registro.Opcao = 1;
    switch (tipo) {
    case 2:
    case 11:
    case 41: Familia = FamiliaNoTrelica; break;
    case 3: Familia = FamiliaIndefinida; break;
    case 6:
    case 7:
    case 10:
    case 12:
    case 13:
    case 50: Familia = FamiliaVigaPilar; break;
    case 21:
    case 22:
    case 23: Familia = FamiliaBasePilar; break;
    case 51: Familia = FamiliaVigaViga; break;
    default: break;
    }
}

int CLigacao::NumeroBarras() const {
    int n = 0;
    // Counting ends at the first empty slot: with slots 0, 1 and 3 filled the answer is 2, and the
    // bar in slot 3 is neither saved nor used for the design data.
    while (n < MaximoBarras && Barras[n])
        ++n;
    return n;
}

int CLigacao::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    saida.IniciarEntidade("Ligacao");
    saida.EscreverInt(VersaoEntidadeLigacao);
    saida.EscreverInt(static_cast<std::int32_t>(Registro.Acos.size()));
    for (const EST_aco& a : Registro.Acos) {
        saida.EscreverTexto(a.Nome);
        saida.EscreverTexto(a.Tipo);
        saida.EscreverDouble(a.fy);
        saida.EscreverDouble(a.fu);
    }
    saida.EscreverInt(Registro.Dados.Count());
    for (const std::string& linha : Registro.Dados.Linhas())
        saida.EscreverTexto(linha);
    saida.EscreverInt(Registro.Tipo);
    saida.EscreverInt(Registro.Opcao);
    saida.EscreverInt(Familia);
    saida.EscreverInt(Registro.Variante);
    const int n = NumeroBarras();
    saida.EscreverInt(n);
    for (int i = 0; i < n; ++i)
        saida.EscreverInt(Barras[i]->Id);
    // -1 stands for no central node.
    saida.EscreverInt(NoCentral ? NoCentral->Id : -1);
    saida.FinalizarEntidade();
    return 0;
}

bool CLigacao::Carregar(CNativeIn& entrada) {
    return Carregar(entrada, nullptr, nullptr);
}

bool CLigacao::Carregar(CNativeIn& entrada, const CListaLinhas* barras, const CListaPontos* nos) {
    // Marked as new before anything is read, so a load that breaks off midway does not leave the
    // state of a project record.
    Registro.Estado = -1;
    if (!CarregarEntidade(entrada) || !entrada.LerInicioEntidade("Ligacao")) return false;
    std::int32_t v = 0;
    if (!entrada.LerInt(v)) return false;

    // Every count comes from the file: none may stand for more items than the file holds.
    const auto contagem = [&entrada](std::int32_t& n, std::int64_t bytesPorItem) {
        // The bound uses the bytes left after the count itself: with 40 left and 4 per item, 10 is
        // accepted and 11 refused.
        return entrada.LerInt(n) && n >= 0 && n <= entrada.BytesRestantes() / bytesPorItem;
    };
    std::int32_t n = 0;
    if (!contagem(n, 4)) return false;
    Registro.Acos.clear();
    for (std::int32_t i = 0; i < n; ++i) {
        EST_aco a;
        double fy = 1.0, fu = 1.0;
        if (!entrada.LerTextoTam(a.Nome, TamanhoTextoAco) || !entrada.LerTextoTam(a.Tipo, TamanhoTextoAco) ||
            !entrada.LerDouble(fy) || !entrada.LerDouble(fu))
            return false;
        a.fy = static_cast<float>(fy);
        a.fu = static_cast<float>(fu);
        Registro.Acos.push_back(std::move(a));
    }

    if (!contagem(n, 2)) return false;
    Registro.Dados.Clear();
    for (std::int32_t i = 0; i < n; ++i) {
        std::string linha;
        if (!entrada.LerTexto(linha)) return false;
        // Newer files hold each line as one name=value text, appended as it stands. Older ones
        // hold name and value as two texts, which pass through DefinirValor, so a repeated name
        // replaces the earlier line.
        if (v > 2) {
            Registro.Dados.Add(linha);
            continue;
        }
        std::string valor;
        if (!entrada.LerTexto(valor)) return false;
        EST_ligacao::DefinirValor(Registro.Dados, linha, valor);
    }

    // These values stand for fields the file's version does not have: a version 1 file gets Opcao
    // 4, and one before version 4 gets Variante 0.
    std::int32_t tipo = 0, opcao = 4, familia = 0, variante = 0;
    if (!entrada.LerInt(tipo)) return false;
    if (v >= 2 && !entrada.LerInt(opcao)) return false;
    if (!entrada.LerInt(familia)) return false;
    if (v >= 4 && !entrada.LerInt(variante)) return false;
    Registro.Tipo = tipo;
    Registro.Opcao = opcao;
    // Only the low byte counts: a stored -1 becomes 255 after the mask and -1 again as int8.
    Familia = static_cast<std::int8_t>(familia & 0xFF);
    Registro.Variante = variante;

    if (!contagem(n, 2)) return false;
    // Slots beyond the stored count must be null, or NumeroBarras would count bars from before the
    // load.
    for (CLinha*& b : Barras)
        b = nullptr;
    // The program never writes more than ten bars; the ids past them are read and dropped.
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t id = 0;
        if (!entrada.LerInt(id)) return false;
        if (i < MaximoBarras) Barras[i] = barras ? barras->BuscarPorId(id) : nullptr;
    }
    std::int32_t idNo = 0;
    if (!entrada.LerInt(idNo)) return false;
    NoCentral = nos ? nos->BuscarPorId(idNo) : nullptr;
    Registro.Estado = 0;
    return entrada.LerFimEntidade();
}
