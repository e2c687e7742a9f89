#include "C_S2KImport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "Numeros.h"
#include "Texto.h"
#include "U_unidades.h"

namespace {

constexpr float ToleranciaNos = 0.01f;
const char* const GrausLiberdade[6] = {"U1", "U2", "U3", "R1", "R2", "R3"};

struct SJunta {
    long long Nome = 0;
    double X = 0, Y = 0, Z = 0;
    long Linha = 0; // of the file, for the messages
};
struct SRestricao {
    long long Junta = 0;
    float Codigos[6] = {};
};
struct SBarra {
    long long J1 = 0, J2 = 0;
};

// The longest number at the start of the text (blanks before it skipped), and in `fimNumero`
// where it ends; nullopt when none, or when it does not fit a double. One pass over the text: a
// long line costs its length.
std::optional<double> NumeroNoInicio(std::string_view texto, std::size_t& fimNumero) {
    const auto digito = [&](std::size_t k) { return k < texto.size() && texto[k] >= '0' && texto[k] <= '9'; };
    std::size_t i = 0;
    while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t'))
        ++i;
    // [sign] (digits [. digits] | . digits) [(e|E) [sign] digits], as the strict reader takes it.
    std::size_t fim = i;
    if (fim < texto.size() && (texto[fim] == '+' || texto[fim] == '-')) ++fim;
    std::size_t mantissa = 0;
    for (; digito(fim); ++fim)
        ++mantissa;
    if (fim < texto.size() && texto[fim] == '.')
        for (++fim; digito(fim); ++fim)
            ++mantissa;
    if (mantissa == 0) return std::nullopt;
    if (fim < texto.size() && (texto[fim] == 'e' || texto[fim] == 'E')) {
        std::size_t k = fim + 1;
        if (k < texto.size() && (texto[k] == '+' || texto[k] == '-')) ++k;
        if (digito(k)) {
            while (digito(k))
                ++k;
            fim = k;
        }
    }
    const auto v = plat::LerRealEstrito(texto.substr(i, fim - i));
    fimNumero = fim;
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

// A number at the start of the text that ends there: at the line's end or before a blank. "2,5"
// or "2" and a NUL before ".5" is a number the file holds in a form this reader does not take,
// never the 2 it starts with.
std::optional<double> Numero(std::string_view texto) {
    std::size_t fim = 0;
    const auto v = NumeroNoInicio(texto, fim);
    if (!v || !plat::FimDeNumero(texto.substr(fim))) return std::nullopt;
    return v;
}

// The number right after the key ("X=") in the line; nullopt when the key or the number is
// missing.
std::optional<double> NumeroApos(const std::string& linha, const char* chave) {
    const std::size_t p = linha.find(chave);
    if (p == std::string::npos) return std::nullopt;
    return Numero(std::string_view(linha).substr(p + std::strlen(chave)));
}

// A joint number: a whole number ("1.5" names no joint).
std::optional<long long> Inteiro(std::optional<double> v) {
    if (!v || std::fabs(*v) > 1e15 || std::floor(*v) != *v) return std::nullopt;
    return static_cast<long long>(*v);
}

// The degrees of freedom a restraint line fixes, 1 for each named: its tokens are blank-separated
// "key=value" pairs, "ADD=" the joint and "DOF=" the comma-separated list of U1, U2, U3, R1, R2,
// R3. Nothing when a token is none of these: a restraint read past a garbled name ("UX", "U3x")
// would leave a direction free that the file holds.
std::optional<std::array<float, 6>> GrausFixos(std::string_view linha) {
    std::array<float, 6> codigos{};
    std::size_t i = 0;
    while (i < linha.size()) {
        while (i < linha.size() && (linha[i] == ' ' || linha[i] == '\t'))
            ++i;
        std::size_t fim = i;
        while (fim < linha.size() && linha[fim] != ' ' && linha[fim] != '\t')
            ++fim;
        const std::string_view token = linha.substr(i, fim - i);
        i = fim;
        if (token.empty() || token.rfind("ADD=", 0) == 0) continue;
        if (token.rfind("DOF=", 0) != 0) return std::nullopt;
        for (std::size_t p = 4; p <= token.size();) {
            std::size_t virgula = token.find(',', p);
            if (virgula == std::string_view::npos) virgula = token.size();
            const std::string_view nome = token.substr(p, virgula - p);
            const auto grau = std::find_if(std::begin(GrausLiberdade), std::end(GrausLiberdade),
                                           [&](const char* g) { return nome == g; });
            if (grau == std::end(GrausLiberdade)) return std::nullopt;
            codigos[static_cast<std::size_t>(grau - std::begin(GrausLiberdade))] = 1.0f;
            p = virgula + 1;
        }
    }
    return codigos;
}

bool Vazia(const std::string& linha) {
    return plat::Aparar(linha).empty();
}

} // namespace

double CS2KImport::FatorComprimento(const std::string& linha) {
    const std::size_t p = linha.find("LENGTH=");
    if (p == std::string::npos) return 1.0;
    std::string unidade;
    for (std::size_t i = p + 7; i < linha.size() && linha[i] != ' ' && linha[i] != '\t'; ++i)
        unidade.push_back(linha[i]);
    // Feet and inches as what they are; a unit the reader does not know is none of these, never
    // centimetres: the structure would come in at a scale nobody chose.
    const struct {
        const char* Nome;
        double Fator;
    } unidades[] = {{"mm", 0.1}, {"cm", 1.0}, {"m", 100.0}, {"in", 2.54}, {"ft", 30.48}};
    for (const auto& u : unidades)
        if (plat::IguaisSemCaixa(unidade, u.Nome)) return u.Fator;
    return 0.0;
}

int CS2KImport::Importar(const std::string& arquivo) {
    DefinirErro({});
    if (!ServicosLigados()) {
        DefinirErro("Importação de S2K sem acesso ao modelo.");
        return 0;
    }
    CLeitorLinhas leitor(arquivo);
    if (!leitor.Aberto()) {
        DefinirErro("Não foi possível abrir o arquivo " + arquivo);
        return 0;
    }
    const auto danificado = [&](const std::string& motivo) {
        DefinirErro("O arquivo S2K está danificado (" + motivo + "): nada foi importado.");
        return 0;
    };
    const auto naLinha = [&](const char* oque) {
        return std::string(oque) + " na linha " + std::to_string(leitor.Numero());
    };
    // Every line the reader takes, checked whole before it is read; the reading stops at the
    // first that holds a control character.
    bool controle = false;
    const auto ler = [&](std::string& l) {
        if (controle || !leitor.Ler(l)) return false;
        controle = !CLeitorLinhas::SemControle(l);
        return !controle;
    };
    const auto ilegivel = [&](const char* oque) {
        return danificado(naLinha(controle ? "caractere de controle" : oque));
    };

    // Every block is read and checked before anything is added.
    std::string linha;
    double fator = 1.0;
    bool sistema = false, juntas = false;
    std::vector<SJunta> tabela;
    std::vector<SRestricao> restricoes;
    std::vector<SBarra> barras;
    // The lines of a block, up to an empty line or the end of the file.
    const auto lerBloco = [&](auto&& linhaDoBloco) -> bool {
        while (ler(linha) && !Vazia(linha))
            if (!linhaDoBloco(linha)) return false;
        return !controle;
    };
    while (ler(linha)) {
        if (linha == "SYSTEM" && !sistema) {
            sistema = true;
            if (ler(linha)) fator = FatorComprimento(linha);
            if (fator == 0) return danificado(naLinha("unidade de comprimento desconhecida"));
        } else if (linha == "JOINT" && sistema && !juntas) {
            juntas = true;
            const bool ok = lerBloco([&](const std::string& l) {
                const auto nome = Inteiro(Numero(l));
                const auto x = NumeroApos(l, "X="), y = NumeroApos(l, "Y="), z = NumeroApos(l, "Z=");
                if (!nome || !x || !y || !z) return false;
                tabela.push_back({*nome, *x, *y, *z, leitor.Numero()});
                return true;
            });
            if (!ok) return ilegivel("junta ilegível");
        } else if (linha == "RESTRAINT" && juntas) {
            const bool ok = lerBloco([&](const std::string& l) {
                const std::size_t p = l.find("ADD=");
                // Sets nothing; but degrees of freedom without their joint are a garbled line.
                if (p == std::string::npos) return l.find("DOF=") == std::string::npos;
                const auto junta = Inteiro(Numero(std::string_view(l).substr(p + 4)));
                const auto graus = GrausFixos(l);
                if (!junta || !graus) return false;
                SRestricao r;
                r.Junta = *junta;
                std::copy(graus->begin(), graus->end(), r.Codigos);
                restricoes.push_back(r);
                return true;
            });
            if (!ok) return ilegivel("restrição ilegível");
        } else if (linha == "FRAME" && juntas) {
            const bool ok = lerBloco([&](const std::string& l) {
                const std::size_t p = l.find("J=");
                if (p == std::string::npos) return false;
                // "J=3,5": the comma, blanks around it allowed, is what ends the first number.
                const std::string_view juntas = std::string_view(l).substr(p + 2);
                std::size_t fim = 0;
                const auto j1 = Inteiro(NumeroNoInicio(juntas, fim));
                while (fim < juntas.size() && (juntas[fim] == ' ' || juntas[fim] == '\t'))
                    ++fim;
                if (!j1 || fim >= juntas.size() || juntas[fim] != ',') return false;
                const auto j2 = Inteiro(Numero(juntas.substr(fim + 1)));
                if (!j2) return false;
                barras.push_back({*j1, *j2});
                return true;
            });
            if (!ok) return ilegivel("barra ilegível");
        }
    }
    if (leitor.Falhou()) {
        DefinirErro("Não foi possível ler o arquivo " + arquivo);
        return 0;
    }
    if (controle) return danificado(naLinha("caractere de controle"));
    if (!sistema) return danificado("falta o bloco SYSTEM");
    if (!juntas) return danificado("falta o bloco JOINT");

    // Joint names must be known before anything is made.
    std::map<long long, std::size_t> posicaoDaJunta;
    for (std::size_t i = 0; i < tabela.size(); ++i)
        posicaoDaJunta.emplace(tabela[i].Nome, i);
    const auto conhecida = [&](long long nome) { return posicaoDaJunta.count(nome) != 0; };
    for (const SRestricao& r : restricoes)
        if (!conhecida(r.Junta))
            return danificado("restrição da junta " + std::to_string(r.Junta) + ", que não existe");
    for (const SBarra& b : barras)
        if (!conhecida(b.J1) || !conhecida(b.J2))
            return danificado("barra da junta " + std::to_string(conhecida(b.J1) ? b.J2 : b.J1) +
                              ", que não existe");

    // Centimetres of the file, then the model's length unit.
    int comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    LerUnidadesHost(OperacaoHost{HostOperacao.Funcao, HostOperacao.Contexto}, comprimento, forca);
    const auto converter = [&](double v) {
        return static_cast<float>(ConverterUnidadesInt(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, comprimento,
                                                       static_cast<long double>(v * fator)));
    };
    // Converted before anything is added: a coordinate too large for the model's numbers
    // would be saved as "inf".
    std::vector<std::array<float, 3>> coordenadas(tabela.size());
    for (std::size_t i = 0; i < tabela.size(); ++i) {
        coordenadas[i] = {converter(tabela[i].X), converter(tabela[i].Y), converter(tabela[i].Z)};
        for (float c : coordenadas[i])
            if (!std::isfinite(c))
                return danificado("coordenada fora dos limites do modelo na linha " + std::to_string(tabela[i].Linha) +
                                  ", junta " + std::to_string(tabela[i].Nome));
    }
    // A joint is the node that adding it answered, wherever the list put it.
    std::vector<int> no(tabela.size(), -1);
    for (std::size_t i = 0; i < tabela.size(); ++i)
        no[i] = AdicionarNo(coordenadas[i][0], coordenadas[i][1], coordenadas[i][2], ToleranciaNos);
    for (SRestricao& r : restricoes)
        Operacao(no[posicaoDaJunta[r.Junta]], OP_NO_VINCULOS, r.Codigos);
    for (const SBarra& b : barras)
        AdicionarBarra(no[posicaoDaJunta[b.J1]], no[posicaoDaJunta[b.J2]]);
    return 1;
}
